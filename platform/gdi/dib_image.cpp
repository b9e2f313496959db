/*
 * Turns the bytes of a packed bitmap into rows of colours or palette indices. Parse checks the
 * header, sizes and colour table once and records where the pixels lie; the row readers rely on
 * that and check nothing themselves. The image copies the palette but keeps views of the caller's
 * bytes for the pixels and the rest, so those bytes must outlive it.
 */
#include <algorithm>
#include <cstdlib>

#include "gdi/dib.h"

namespace platform::gdi {
namespace {

// Little-endian: the bytes 28 01 read as 0x0128. There is no bounds check, so the caller must have
// checked the size.
std::uint32_t Read(std::span<const std::uint8_t> b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + i];
  return v;
}

constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kUncompressed = 0;

}  // namespace

std::optional<DibImage> DibImage::Parse(std::span<const std::uint8_t> dib, Kind kind) {
  if (dib.size() < 4) return std::nullopt;
  const std::uint32_t headerSize = Read(dib, 0, 4);
  const bool core = headerSize == kCoreHeaderSize;
  // Header sizes from 40 up are accepted, since the fields read below lie in the first 36 bytes
  // and the colour table is found from headerSize.
  if ((!core && headerSize < kInfoHeaderSize) || dib.size() < headerSize) return std::nullopt;

  DibImage img;
  int height = 0;
  std::uint32_t coloursUsed = 0;
  if (core) {
    img.width_ = static_cast<int>(Read(dib, 4, 2));
    height = static_cast<std::int16_t>(Read(dib, 6, 2));
    img.bits_ = static_cast<int>(Read(dib, 10, 2));
  } else {
    img.width_ = static_cast<std::int32_t>(Read(dib, 4, 4));
    height = static_cast<std::int32_t>(Read(dib, 8, 4));
    img.bits_ = static_cast<int>(Read(dib, 14, 2));
    if (Read(dib, 16, 4) != kUncompressed) return std::nullopt;
    coloursUsed = Read(dib, 32, 4);
  }
  img.topDown_ = height < 0;
  // An icon's height of 64 means 32 image rows; the mask rows then fall into rest_.
  img.height_ = kind == Kind::Icon ? std::abs(height) / 2 : std::abs(height);
  if (img.width_ <= 0 || img.height_ <= 0 || img.width_ > 16384 || img.height_ > 16384) {
    return std::nullopt;
  }
  if (img.bits_ != 1 && img.bits_ != 4 && img.bits_ != 8 && img.bits_ != 24 && img.bits_ != 32) {
    return std::nullopt;
  }

  // Images of up to 8 bits index a colour table; deeper ones may still carry one, unused.
  const bool indexed = img.bits_ <= 8;
  const std::size_t maxEntries = indexed ? std::size_t{1} << img.bits_ : 256;
  const std::size_t entries = coloursUsed ? coloursUsed : indexed ? maxEntries : 0;
  if (entries > maxEntries) return std::nullopt;
  const std::size_t entrySize = core ? 3 : 4;
  const std::size_t tableEnd = headerSize + entries * entrySize;
  if (dib.size() < tableEnd) return std::nullopt;
  // A short table is padded with zero, which is black, so that every index a pixel can hold stays
  // inside the palette: 10 colours at 4 bits still give 16 entries.
  img.palette_.resize(std::max(entries, indexed ? maxEntries : 0));
  for (std::size_t i = 0; i < entries; ++i) {
    const std::size_t at = headerSize + i * entrySize;
    img.palette_[i] = (ColourPixel{dib[at + 2]} << 16) | (ColourPixel{dib[at + 1]} << 8) | dib[at];
  }

  // Rows are padded to 32-bit words: 5 pixels of 24 bits are 120 bits, which gives 16 bytes. The
  // size limit above keeps this product within an int.
  img.stride_ = (img.width_ * img.bits_ + 31) / 32 * 4;
  const std::size_t pixelBytes = static_cast<std::size_t>(img.stride_) * img.height_;
  if (dib.size() - tableEnd < pixelBytes) return std::nullopt;
  img.pixels_ = dib.subspan(tableEnd, pixelBytes);
  img.rest_ = dib.subspan(tableEnd + pixelBytes);
  return img;
}

const std::uint8_t* DibImage::RowBytes(int y) const {
  // In a bottom-up image of 32 rows, row 0 is stored as row 31.
  const int stored = topDown_ ? y : height_ - 1 - y;
  return pixels_.data() + static_cast<std::ptrdiff_t>(stored) * stride_;
}

void DibImage::ReadIndexRow(int y, std::uint8_t* out) const {
  const std::uint8_t* row = RowBytes(y);
  for (int x = 0; x < width_; ++x) out[x] = (row[x >> 3] >> (7 - (x & 7))) & 1;
}

void DibImage::ReadRow(int y, ColourPixel* out) const {
  const std::uint8_t* row = RowBytes(y);
  const ColourPixel* palette = palette_.data();
  switch (bits_) {
    case 1:
      for (int x = 0; x < width_; ++x) out[x] = palette[(row[x >> 3] >> (7 - (x & 7))) & 1];
      return;
    case 4:
      for (int x = 0; x + 1 < width_; x += 2) {
        out[x] = palette[row[x >> 1] >> 4];
        out[x + 1] = palette[row[x >> 1] & 0x0F];
      }
      // The loop takes whole pairs; with a width of 5, pixel 4 is left over in the high half of
      // byte 2.
      if (width_ & 1) out[width_ - 1] = palette[row[width_ >> 1] >> 4];
      return;
    case 8:
      for (int x = 0; x < width_; ++x) out[x] = palette[row[x]];
      return;
    default:
      const int bytes = bits_ / 8;
      for (int x = 0; x < width_; ++x, row += bytes) {
        // Bytes are stored blue, green, red; the fourth byte of a 32-bit pixel is skipped.
        out[x] = (ColourPixel{row[2]} << 16) | (ColourPixel{row[1]} << 8) | row[0];
      }
  }
}

}  // namespace platform::gdi
