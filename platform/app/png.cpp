#include "app/png.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace platform::app {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Larger pictures than this are refused rather than read.
constexpr png_uint_32 kMaxSide = 16384;

}  // namespace

std::optional<Picture> ReadPng(const std::string& path, std::string& error) {
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    error = "cannot open " + path;
    return std::nullopt;
  }
  unsigned char signature[8];
  if (std::fread(signature, 1, 8, file.get()) != 8 || png_sig_cmp(signature, 0, 8) != 0) {
    error = path + " is not a PNG file";
    return std::nullopt;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  std::rewind(file.get());
  if (!png_image_begin_read_from_stdio(&image, file.get())) {
    error = path + ": " + image.message;
    return std::nullopt;
  }
  if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
    png_image_free(&image);
    error = path + ": picture too large";
    return std::nullopt;
  }
  image.format = PNG_FORMAT_BGRA;
  Picture picture{static_cast<int>(image.width), static_cast<int>(image.height), {}};
  picture.pixels.resize(static_cast<size_t>(image.width) * image.height);
  if (!png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr)) {
    error = path + ": " + image.message;
    png_image_free(&image);
    return std::nullopt;
  }
  for (std::uint32_t& p : picture.pixels) p &= 0x00FFFFFF;
  return picture;
}

bool WritePng(const std::string& path, int width, int height, const std::uint32_t* pixels) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_BGRA;
  std::vector<std::uint32_t> opaque(pixels, pixels + static_cast<size_t>(width) * height);
  for (std::uint32_t& p : opaque) p |= 0xFF000000;
  return png_image_write_to_file(&image, path.c_str(), 0, opaque.data(), 0, nullptr) != 0;
}

}  // namespace platform::app
