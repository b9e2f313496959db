// A bitmap's pixels: colour (32-bit XRGB) or monochrome. The memory is taken when the pixels
// are first used, so that a bitmap that is created and deleted untouched costs nothing; until
// then, and after that point, unset pixels are black.
#pragma once

#include <cstdint>
#include <vector>

#include "gdi/surface.h"

namespace platform::gdi {

class Bitmap {
 public:
  enum class Format { Mono, Colour };

  // Bitmaps of more pixels than this, or wider or higher than kMaxSide, cannot be made.
  static constexpr int kMaxSide = 16384;
  static constexpr std::int64_t kMaxBytes = 256 << 20;
  static bool SizeAllowed(int width, int height, Format format);

  Bitmap(int width, int height, Format format) : width_(width), height_(height), format_(format) {}

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Mono() const { return format_ == Format::Mono; }
  Format GetFormat() const { return format_; }

  // Bytes per row as Windows counts them: rows of whole 16-bit words.
  int WidthBytes() const;

  Surface Pixels();

 private:
  int width_;
  int height_;
  Format format_;
  std::vector<ColourPixel> colour_;
  std::vector<MonoPixel> mono_;
};

}  // namespace platform::gdi
