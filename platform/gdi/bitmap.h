// A bitmap's pixels: colour (32-bit XRGB) or monochrome. The memory is taken when the pixels
// are first used, so that a bitmap that is created and deleted untouched costs nothing; a new
// bitmap is black. A bitmap loaded from a resource shares the resource's decoded image with the
// other bitmaps loaded from it until it is drawn on.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gdi/surface.h"

namespace platform::gdi {

using SharedImage = std::shared_ptr<const std::vector<ColourPixel>>;

class Bitmap {
 public:
  enum class Format { Mono, Colour };

  // Bitmaps of more pixels than this, or wider or higher than kMaxSide, cannot be made.
  static constexpr int kMaxSide = 16384;
  static constexpr std::int64_t kMaxBytes = 256 << 20;
  static bool SizeAllowed(int width, int height, Format format);

  Bitmap(int width, int height, Format format) : width_(width), height_(height), format_(format) {}
  // A colour bitmap that shows `image` (width x height pixels) until it is drawn on.
  Bitmap(int width, int height, SharedImage image)
      : width_(width), height_(height), format_(Format::Colour), shared_(std::move(image)) {}
  ~Bitmap();
  Bitmap(Bitmap&&) = default;
  Bitmap& operator=(Bitmap&&) = default;

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Mono() const { return format_ == Format::Mono; }

  // Bytes per row as Windows counts them: rows of whole 16-bit words.
  int WidthBytes() const;

  // The pixels to draw on.
  Surface Pixels() { return Writable(true); }
  // For a caller that is about to set every pixel: new memory is not cleared first.
  Surface PixelsForOverwrite() { return Writable(false); }
  // The pixels to read; they must not be changed through the surface.
  Surface PixelsToRead();

 private:
  Surface Writable(bool zero);

  int width_;
  int height_;
  Format format_;
  std::vector<ColourPixel> colour_;
  std::vector<MonoPixel> mono_;
  SharedImage shared_;
};

}  // namespace platform::gdi
