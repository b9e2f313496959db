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

// The PNG file of width x height XRGB pixels: 8-bit RGB, every row filtered with Paeth's
// predictor and deflated with run-length matches only. On screens of the walk and on photographs
// this is several times faster than libpng's adaptive filtering, and the files are smaller;
// unlike the "up" filter, it keeps flat colours and gradients in either direction small. None
// when libpng fails (out of memory).
std::optional<std::vector<std::uint8_t>> EncodePng(int width, int height,
                                                   const std::uint32_t* pixels);
bool WritePng(const std::string& path, int width, int height, const std::uint32_t* pixels);

}  // namespace platform::app
