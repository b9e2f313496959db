// Bitmaps made from device-independent bitmaps: bitmap resources and icon images.
#include "gdi/dib.h"

#include "gdi/object_table.h"
#include "kernel/resources.h"

namespace platform::gdi {
namespace {

// The brighter half of the colours shows as white on a monochrome bitmap.
MonoPixel MonoOf(ColourPixel p) { return ToMono(ToColorRef(p)); }

HBITMAP ColourBitmap(const DibImage& img) {
  Bitmap bitmap(img.Width(), img.Height(), Bitmap::Format::Colour);
  const Surface s = bitmap.Pixels();
  for (int y = 0; y < s.height; ++y) {
    ColourPixel* row = s.Row<ColourPixel>(y);
    for (int x = 0; x < s.width; ++x) row[x] = img.At(x, y);
  }
  return HBITMAP(ObjectTable::Get().Add(std::move(bitmap)));
}

HBITMAP MonoBitmap(const DibImage& img) {
  Bitmap bitmap(img.Width(), img.Height(), Bitmap::Format::Mono);
  const Surface s = bitmap.Pixels();
  const MonoPixel colours[2] = {MonoOf(img.PaletteEntry(0)), MonoOf(img.PaletteEntry(1))};
  for (int y = 0; y < s.height; ++y) {
    MonoPixel* row = s.Row<MonoPixel>(y);
    for (int x = 0; x < s.width; ++x) row[x] = colours[img.IndexAt(x, y)];
  }
  return HBITMAP(ObjectTable::Get().Add(std::move(bitmap)));
}

// An icon's AND mask: 1-bit rows, bottom-up, each a whole number of 32-bit words; 1 where the
// screen shows through.
HBITMAP MaskBitmap(std::span<const std::uint8_t> bits, int width, int height) {
  const std::size_t stride = (width + 31) / 32 * 4;
  if (bits.size() < stride * height) return HBITMAP();
  Bitmap bitmap(width, height, Bitmap::Format::Mono);
  const Surface s = bitmap.Pixels();
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* in = bits.data() + (height - 1 - y) * stride;
    MonoPixel* row = s.Row<MonoPixel>(y);
    for (int x = 0; x < width; ++x) row[x] = (in[x >> 3] >> (7 - (x & 7))) & 1;
  }
  return HBITMAP(ObjectTable::Get().Add(std::move(bitmap)));
}

}  // namespace

HBITMAP CreateBitmapFromDib(std::span<const std::uint8_t> dib) {
  const std::optional<DibImage> img = DibImage::Parse(dib);
  if (!img) return HBITMAP();
  return img->BitsPerPixel() == 1 ? MonoBitmap(*img) : ColourBitmap(*img);
}

IconBitmaps CreateIconBitmaps(std::span<const std::uint8_t> iconImage) {
  const std::optional<DibImage> img = DibImage::Parse(iconImage, DibImage::Kind::Icon);
  if (!img) return {};
  IconBitmaps out{.colour = ColourBitmap(*img),
                  .mask = MaskBitmap(img->Rest(), img->Width(), img->Height())};
  if (!out.mask) {
    DeleteObject(out.colour);
    return {};
  }
  return out;
}

}  // namespace platform::gdi

HBITMAP LoadBitmap(HINSTANCE, LPCSTR lpszBitmap) {
  return platform::gdi::CreateBitmapFromDib(
      platform::kernel::FindResourceData(platform::kernel::ResourceType::Bitmap, lpszBitmap));
}
