// Reading packed device-independent bitmaps: a header (BITMAPINFOHEADER or the older
// BITMAPCOREHEADER), a colour table, and rows of pixels of 1, 4, 8, 24 or 32 bits, uncompressed,
// stored bottom-up or top-down.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "gdi/surface.h"

namespace platform::gdi {

class DibImage {
 public:
  enum class Kind {
    Bitmap,
    Icon,  // the header's height counts the image and the mask that follows it
  };
  // Nothing when the bytes are not a DIB of a supported format or are too short for what the
  // header says.
  static std::optional<DibImage> Parse(std::span<const std::uint8_t> dib, Kind kind = Kind::Bitmap);

  int Width() const { return width_; }
  int Height() const { return height_; }
  int BitsPerPixel() const { return bits_; }

  // The colours of row y, counted from the top, into Width() pixels.
  void ReadRow(int y, ColourPixel* out) const;
  // Row y of a 1-bit image: each pixel's colour table index, 0 or 1.
  void ReadIndexRow(int y, std::uint8_t* out) const;
  ColourPixel PaletteEntry(int index) const { return palette_[index]; }

  // The bytes after the pixels, where an icon keeps its mask.
  std::span<const std::uint8_t> Rest() const { return rest_; }

 private:
  const std::uint8_t* RowBytes(int y) const;

  int width_ = 0;
  int height_ = 0;
  int bits_ = 0;
  bool topDown_ = false;
  int stride_ = 0;
  std::vector<ColourPixel> palette_;
  std::span<const std::uint8_t> pixels_;
  std::span<const std::uint8_t> rest_;
};

}  // namespace platform::gdi
