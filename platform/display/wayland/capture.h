// What an output shows, read through wlroots' screen copy before the program shows anything.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "display/wayland/connection.h"

namespace platform::display::wayland {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // XRGB, row by row from the top
};

// The output's picture in its own pixels; nullopt, with `error` saying why, when the compositor
// does not give it in a format of 32-bit pixels or the copy failed.
std::optional<Picture> CaptureOutput(Connection& connection, const Output& output,
                                     std::string& error);

}  // namespace platform::display::wayland
