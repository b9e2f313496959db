#include "app/png.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>

namespace platform::app {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Larger pictures than this are refused rather than read: no side beyond 16384 pixels, and no
// more pixels than the largest screen has (8192 x 8192, 256 MB decoded).
constexpr png_uint_32 kMaxSide = 16384;
constexpr std::uint64_t kMaxPixels = std::uint64_t{8192} * 8192;

// Opens a regular file for reading; a FIFO, a device or a directory is refused without waiting
// for a writer or touching the device.
File OpenRegularFile(const std::string& path, std::string& error) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    error = "cannot open " + path;
    return nullptr;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    error = path + " is not a regular file";
    return nullptr;
  }
  File file(fdopen(fd, "rb"));
  if (!file) {
    close(fd);
    error = "cannot open " + path;
  }
  return file;
}

}  // namespace

std::optional<Picture> ReadPng(const std::string& path, std::string& error) {
  File file = OpenRegularFile(path, error);
  if (!file) return std::nullopt;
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
  const std::string size = std::to_string(image.width) + "x" + std::to_string(image.height);
  if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide ||
      std::uint64_t{image.width} * image.height > kMaxPixels) {
    png_image_free(&image);
    error = path + ": picture too large (" + size + " pixels)";
    return std::nullopt;
  }
  image.format = PNG_FORMAT_BGRA;
  Picture picture{static_cast<int>(image.width), static_cast<int>(image.height), {}};
  try {
    picture.pixels.resize(static_cast<size_t>(image.width) * image.height);
  } catch (const std::bad_alloc&) {
    png_image_free(&image);
    error = path + ": not enough memory for a picture of " + size + " pixels";
    return std::nullopt;
  }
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
