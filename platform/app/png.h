// PNG pictures of XRGB pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::app {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // XRGB, row by row from the top
};

// The picture in a PNG file; none, with the reason in `error`, when it cannot be read.
std::optional<Picture> ReadPng(const std::string& path, std::string& error);
bool WritePng(const std::string& path, int width, int height, const std::uint32_t* pixels);

}  // namespace platform::app
