/*
 * Builds both files in memory by appending bytes in order, never going back to patch one. Sizes
 * and offsets are therefore computed from the picture's dimensions before anything is written, and
 * must match what the writing functions then append. Both encoders share the info header, palette
 * and colour bits; the icon adds its directory in front and the AND mask behind.
 */
#include "dib_files.h"

#include <cstddef>

#include "palette.h"

namespace framegen {
namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kPaletteSize = 16 * 4;
constexpr std::uint32_t kIconDirectorySize = 6 + 16;

// Appends integers low byte first, whatever the host's byte order: U16(0x1234) gives 34 12. The
// vector must outlive the writer.
class ByteWriter {
 public:
  explicit ByteWriter(std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}

  void U8(std::uint8_t value) { bytes_.push_back(value); }
  void U16(std::uint16_t value) {
    U8(static_cast<std::uint8_t>(value));
    U8(static_cast<std::uint8_t>(value >> 8));
  }
  void U32(std::uint32_t value) {
    U16(static_cast<std::uint16_t>(value));
    U16(static_cast<std::uint16_t>(value >> 16));
  }

 private:
  std::vector<std::uint8_t>& bytes_;
};

// Rows of a DIB are padded to whole 32-bit words.
std::uint32_t RowBytes(int width, int bits_per_pixel) {
  return static_cast<std::uint32_t>((width * bits_per_pixel + 31) / 32 * 4);
}

std::uint32_t ColourBitsSize(const Canvas& picture) {
  return RowBytes(picture.width(), 4) * static_cast<std::uint32_t>(picture.height());
}

std::uint32_t MaskBitsSize(const Canvas& picture) {
  return RowBytes(picture.width(), 1) * static_cast<std::uint32_t>(picture.height());
}

void WriteInfoHeader(ByteWriter& out, int width, int height, std::uint32_t bits_size) {
  out.U32(kInfoHeaderSize);
  out.U32(static_cast<std::uint32_t>(width));
  out.U32(static_cast<std::uint32_t>(height));
  out.U16(1);  // planes
  out.U16(4);  // bits per pixel
  out.U32(0);  // BI_RGB: uncompressed
  out.U32(bits_size);
  out.U32(0);   // horizontal resolution: unspecified
  out.U32(0);   // vertical resolution: unspecified
  out.U32(16);  // colours used
  out.U32(0);   // all colours are important
}

// Entries go out as blue, green, red and a zero byte. The table must hold 16 colours, as
// kPaletteSize and the offsets assume.
void WritePalette(ByteWriter& out) {
  for (const Rgb& colour : kStandardPalette) {
    out.U8(colour.blue);
    out.U8(colour.green);
    out.U8(colour.red);
    out.U8(0);
  }
}

// Two pixels share a byte, the left one in the high half. Indices must stay below 16, or the right
// pixel would spill into the left. Columns past the edge are written as 0.
void WriteColourBits(ByteWriter& out, const Canvas& picture) {
  const std::uint32_t row_bytes = RowBytes(picture.width(), 4);
  for (int y = picture.height() - 1; y >= 0; --y) {
    for (std::uint32_t i = 0; i < row_bytes; ++i) {
      const int x = static_cast<int>(2 * i);
      const int high = x < picture.width() ? picture.At(x, y) : 0;
      const int low = x + 1 < picture.width() ? picture.At(x + 1, y) : 0;
      out.U8(static_cast<std::uint8_t>(high << 4 | low));
    }
  }
}

void WriteAndMask(ByteWriter& out, const Canvas& picture, const Mask& opaque) {
  const std::uint32_t row_bytes = RowBytes(picture.width(), 1);
  for (int y = picture.height() - 1; y >= 0; --y) {
    for (std::uint32_t i = 0; i < row_bytes; ++i) {
      std::uint8_t byte = 0;
      for (int bit = 0; bit < 8; ++bit) {
        const int x = static_cast<int>(8 * i) + bit;
        // The leftmost pixel takes the top bit. Padding counts as transparent: at width 10 the
        // second byte has at least 0x3F set. Testing x first keeps Contains within the picture's
        // width.
        if (x >= picture.width() || !opaque.Contains(x, y)) byte |= 0x80 >> bit;
      }
      out.U8(byte);
    }
  }
}

}  // namespace

std::vector<std::uint8_t> EncodeBitmapFile(const Canvas& picture) {
  const std::uint32_t bits_offset = kFileHeaderSize + kInfoHeaderSize + kPaletteSize;
  const std::uint32_t bits_size = ColourBitsSize(picture);
  std::vector<std::uint8_t> bytes;
  ByteWriter out(bytes);
  out.U8('B');
  out.U8('M');
  out.U32(bits_offset + bits_size);
  out.U16(0);
  out.U16(0);
  out.U32(bits_offset);
  WriteInfoHeader(out, picture.width(), picture.height(), bits_size);
  WritePalette(out);
  WriteColourBits(out, picture);
  return bytes;
}

std::vector<std::uint8_t> EncodeIconFile(const Canvas& picture, const Mask& opaque) {
  const std::uint32_t bits_size = ColourBitsSize(picture) + MaskBitsSize(picture);
  const std::uint32_t image_size = kInfoHeaderSize + kPaletteSize + bits_size;
  std::vector<std::uint8_t> bytes;
  ByteWriter out(bytes);
  out.U16(0);  // reserved
  out.U16(1);  // type: icon
  out.U16(1);  // one image
  // One byte holds each dimension, so 256 is stored as 0, which the icon format reads as 256.
  out.U8(static_cast<std::uint8_t>(picture.width()));
  out.U8(static_cast<std::uint8_t>(picture.height()));
  out.U8(16);  // colours
  out.U8(0);   // reserved
  out.U16(1);  // planes
  out.U16(4);  // bits per pixel
  out.U32(image_size);
  out.U32(kIconDirectorySize);
  // The doubled height counts the mask's rows too: 32 rows are declared as 64.
  WriteInfoHeader(out, picture.width(), 2 * picture.height(), bits_size);
  WritePalette(out);
  WriteColourBits(out, picture);
  WriteAndMask(out, picture, opaque);
  return bytes;
}

}  // namespace framegen
