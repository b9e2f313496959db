// The picture on the headless screen at start: a PNG file centred on the black screen in its own
// pixels, or the built-in picture of a desktop.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::app {

// Width x height XRGB pixels; nullopt with `error` set when the file cannot be used.
std::optional<std::vector<std::uint32_t>> DesktopPicture(const std::string& file, int width,
                                                         int height, std::string& error);

}  // namespace platform::app
