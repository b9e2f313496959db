// Files compiled into the program at build time: the compiled resources, fonts, help text.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace platform::embedded {

// Empty when no file of that name was embedded.
std::span<const std::uint8_t> Find(std::string_view name);

}  // namespace platform::embedded
