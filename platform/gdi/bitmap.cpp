#include "gdi/bitmap.h"

namespace platform::gdi {

bool Bitmap::SizeAllowed(int width, int height, Format format) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
  const std::int64_t perPixel = format == Format::Colour ? sizeof(ColourPixel) : sizeof(MonoPixel);
  return std::int64_t{width} * height * perPixel <= kMaxBytes;
}

int Bitmap::WidthBytes() const { return Mono() ? (width_ + 15) / 16 * 2 : width_ * 4; }

Surface Bitmap::Pixels() {
  const std::size_t count = static_cast<std::size_t>(width_) * height_;
  Surface s{.width = width_, .height = height_};
  if (Mono()) {
    if (mono_.empty()) mono_.resize(count);
    s.mono = mono_.data();
  } else {
    if (colour_.empty()) colour_.resize(count);
    s.colour = colour_.data();
  }
  return s;
}

}  // namespace platform::gdi
