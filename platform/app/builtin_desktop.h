#pragma once

#include <cstdint>
#include <vector>

namespace platform::app {

// The picture on a headless screen when none is given: a desktop with a few windows on it.
std::vector<std::uint32_t> BuiltinDesktop(int width, int height);

}  // namespace platform::app
