#include "app/png.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>

#include "app/output_file.h"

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

namespace {

// libpng's output into memory; running out of it is an error of libpng's, which jumps back.
void Append(png_structp png, png_bytep data, png_size_t size) {
  auto* bytes = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  bool appended = true;
  try {
    bytes->insert(bytes->end(), data, data + size);
  } catch (const std::bad_alloc&) {
    appended = false;
  }
  if (!appended) png_error(png, "out of memory");
}

void NoFlush(png_structp) {}

// libpng's messages are not shown: a failure is reported by the caller.
void Fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void Ignore(png_structp, png_const_charp) {}

// libpng reports its errors with a long jump back to here: nothing in this function has a
// destructor that the jump would skip.
bool EncodeInto(png_structp png, png_infop info, int width, int height,
                const std::uint32_t* pixels) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_PAETH);
  png_set_compression_strategy(png, Z_RLE);
  png_write_info(png, info);
  // Each pixel is 4 bytes in memory, of which the unused one is left out.
  if constexpr (std::endian::native == std::endian::little) {
    png_set_bgr(png);
    png_set_filler(png, 0, PNG_FILLER_AFTER);
  } else {
    png_set_filler(png, 0, PNG_FILLER_BEFORE);
  }
  for (int y = 0; y < height; ++y) {
    png_write_row(png, reinterpret_cast<png_const_bytep>(pixels + static_cast<size_t>(y) * width));
  }
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> EncodePng(int width, int height,
                                                   const std::uint32_t* pixels) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Ignore);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::optional<std::vector<std::uint8_t>> bytes(std::in_place);
  if (info != nullptr) {
    png_set_write_fn(png, &*bytes, Append, NoFlush);
    if (!EncodeInto(png, info, width, height, pixels)) bytes.reset();
  } else {
    bytes.reset();
  }
  png_destroy_write_struct(&png, &info);
  return bytes;
}

bool WritePng(const std::string& path, int width, int height, const std::uint32_t* pixels) {
  const auto bytes = EncodePng(width, height, pixels);
  std::string error;
  return bytes && WriteFile(path, *bytes, error);
}

}  // namespace platform::app
