// CreateBitmap and CreateCompatibleBitmap.
#include <cstring>

#include "gdi/object_table.h"

namespace platform::gdi {
namespace {

HBITMAP Add(Bitmap bitmap) { return HBITMAP(ObjectTable::Get().Add(std::move(bitmap))); }

// Rows of 1-bit pixels, each row a whole number of 16-bit words, the first pixel in the top bit.
void ReadMonoBits(Bitmap& bitmap, const std::uint8_t* bits) {
  const Surface s = bitmap.PixelsForOverwrite();
  const int rowBytes = bitmap.WidthBytes();
  for (int y = 0; y < s.height; ++y) {
    const std::uint8_t* row = bits + static_cast<std::ptrdiff_t>(y) * rowBytes;
    MonoPixel* out = s.Row<MonoPixel>(y);
    for (int x = 0; x < s.width; ++x) out[x] = (row[x >> 3] >> (7 - (x & 7))) & 1;
  }
}

// Rows of 24-bit (blue, green, red) or 32-bit (blue, green, red, unused) pixels, each row a whole
// number of 16-bit words.
void ReadColourBits(Bitmap& bitmap, const std::uint8_t* bits, int bytesPerPixel) {
  const Surface s = bitmap.PixelsForOverwrite();
  const int rowBytes = (s.width * bytesPerPixel + 1) / 2 * 2;
  for (int y = 0; y < s.height; ++y) {
    const std::uint8_t* p = bits + static_cast<std::ptrdiff_t>(y) * rowBytes;
    ColourPixel* out = s.Row<ColourPixel>(y);
    for (int x = 0; x < s.width; ++x, p += bytesPerPixel) {
      out[x] = (ColourPixel{p[2]} << 16) | (ColourPixel{p[1]} << 8) | p[0];
    }
  }
}

}  // namespace
}  // namespace platform::gdi

using platform::gdi::Bitmap;

// A bitmap of 1 plane of 1 bit is monochrome; 1 plane of 24 or 32 bits is a colour bitmap of
// the display's format. Other formats are not kept.
HBITMAP CreateBitmap(int nWidth, int nHeight, UINT cbPlanes, UINT cbBits, const void* lpvBits) {
  const bool mono = cbPlanes == 1 && cbBits == 1;
  const bool colour = cbPlanes == 1 && (cbBits == 24 || cbBits == 32);
  if (!mono && !colour) return HBITMAP();
  const Bitmap::Format format = mono ? Bitmap::Format::Mono : Bitmap::Format::Colour;
  if (!Bitmap::SizeAllowed(nWidth, nHeight, format)) return HBITMAP();
  Bitmap bitmap(nWidth, nHeight, format);
  const auto* bits = static_cast<const std::uint8_t*>(lpvBits);
  if (bits && mono) platform::gdi::ReadMonoBits(bitmap, bits);
  if (bits && colour) platform::gdi::ReadColourBits(bitmap, bits, cbBits / 8);
  return platform::gdi::Add(std::move(bitmap));
}

// Of the DC's format: colour for a screen DC or a DC that holds a colour bitmap, monochrome for
// a memory DC that holds a monochrome one (as its initial bitmap is). A colour one has the
// screen's scale; one made for a screen DC may live on the display.
HBITMAP CreateCompatibleBitmap(HDC hdc, int nWidth, int nHeight) {
  using namespace platform::gdi;
  auto& table = ObjectTable::Get();
  const Dc* dc = table.Find<Dc>(hdc.value);
  if (!dc) return HBITMAP();
  const Bitmap* held = table.Find<Bitmap>(dc->bitmap.value);
  const Bitmap::Format format =
      held && held->Mono() ? Bitmap::Format::Mono : Bitmap::Format::Colour;
  const int scale = format == Bitmap::Format::Colour ? Screen::Get().Scale() : 1;
  if (!Bitmap::SizeAllowed(nWidth, nHeight, format, scale)) return HBITMAP();
  Bitmap bitmap(nWidth, nHeight, format, scale);
  if (dc->IsScreen()) bitmap.AllowDisplay(Screen::Get().Surfaces());
  return Add(std::move(bitmap));
}
