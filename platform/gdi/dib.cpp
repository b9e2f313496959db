// Bitmaps made from device-independent bitmaps: bitmap resources and icon images.
#include "gdi/dib.h"

#include <memory>

#include "gdi/gdi_state.h"
#include "gdi/object_table.h"
#include "gdi/screen_dc.h"

namespace platform::gdi {
namespace {

// The brighter half of the colours shows as white on a monochrome bitmap.
MonoPixel MonoOf(ColourPixel p) { return ToMono(ToColorRef(p)); }

// The pixels of a colour image, row by row from the top.
std::vector<ColourPixel> Decode(const DibImage& img) {
  std::vector<ColourPixel> pixels(static_cast<std::size_t>(img.Width()) * img.Height());
  for (int y = 0; y < img.Height(); ++y) {
    img.ReadRow(y, pixels.data() + static_cast<std::size_t>(y) * img.Width());
  }
  return pixels;
}

HBITMAP ColourBitmap(const DibImage& img) {
  Bitmap bitmap(img.Width(), img.Height(), Bitmap::Format::Colour);
  const Surface s = bitmap.PixelsForOverwrite();
  for (int y = 0; y < s.height; ++y) img.ReadRow(y, s.Row<ColourPixel>(y));
  return HBITMAP(ObjectTable::Get().Add(std::move(bitmap)));
}

HBITMAP MonoBitmap(const DibImage& img) {
  Bitmap bitmap(img.Width(), img.Height(), Bitmap::Format::Mono);
  const Surface s = bitmap.PixelsForOverwrite();
  const MonoPixel colours[2] = {MonoOf(img.PaletteEntry(0)), MonoOf(img.PaletteEntry(1))};
  for (int y = 0; y < s.height; ++y) {
    MonoPixel* row = s.Row<MonoPixel>(y);
    img.ReadIndexRow(y, row);
    for (int x = 0; x < s.width; ++x) row[x] = colours[row[x]];
  }
  return HBITMAP(ObjectTable::Get().Add(std::move(bitmap)));
}

// An icon's AND mask: 1-bit rows, bottom-up, each a whole number of 32-bit words; 1 where the
// screen shows through.
HBITMAP MaskBitmap(std::span<const std::uint8_t> bits, int width, int height) {
  const std::size_t stride = (width + 31) / 32 * 4;
  if (bits.size() < stride * height) return HBITMAP();
  Bitmap bitmap(width, height, Bitmap::Format::Mono);
  const Surface s = bitmap.PixelsForOverwrite();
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
  if (!img || !Bitmap::SizeAllowed(
                  img->Width(), img->Height(),
                  img->BitsPerPixel() == 1 ? Bitmap::Format::Mono : Bitmap::Format::Colour)) {
    return HBITMAP();
  }
  return img->BitsPerPixel() == 1 ? MonoBitmap(*img) : ColourBitmap(*img);
}

// A colour resource is decoded once: the program's resources stay where they are while it runs,
// and every bitmap loaded from one shares its image until it is drawn on.
HBITMAP CreateResourceBitmap(std::span<const std::uint8_t> resource) {
  const std::optional<DibImage> img = DibImage::Parse(resource);
  if (!img || img->BitsPerPixel() == 1 ||
      !Bitmap::SizeAllowed(img->Width(), img->Height(), Bitmap::Format::Colour)) {
    return CreateBitmapFromDib(resource);
  }
  SharedImage& image = GdiState::Current().resourceImages[resource.data()];
  if (!image) image = std::make_shared<const std::vector<ColourPixel>>(Decode(*img));
  return HBITMAP(ObjectTable::Get().Add(Bitmap(img->Width(), img->Height(), image)));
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

ArgbImage IconArgb(std::span<const std::uint8_t> iconImage) {
  const std::optional<DibImage> img = DibImage::Parse(iconImage, DibImage::Kind::Icon);
  if (!img) return {};
  const std::size_t stride = (img->Width() + 31) / 32 * 4;
  const std::span<const std::uint8_t> mask = img->Rest();
  if (mask.size() < stride * img->Height()) return {};
  const int width = img->Width();
  const int height = img->Height();
  ArgbImage out{width, height,
                std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
  for (int y = 0; y < height; ++y) {
    std::uint32_t* row = out.pixels.data() + static_cast<std::size_t>(y) * width;
    img->ReadRow(y, row);
    const std::uint8_t* bits = mask.data() + (height - 1 - y) * stride;
    for (int x = 0; x < width; ++x) {
      const bool through = ((bits[x >> 3] >> (7 - (x & 7))) & 1) != 0;
      row[x] = through ? 0 : 0xFF000000 | (row[x] & 0xFFFFFF);
    }
  }
  return out;
}

}  // namespace platform::gdi
