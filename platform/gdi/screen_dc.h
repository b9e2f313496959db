// What the rest of the platform asks of GDI: the screen's pixels, device contexts that draw
// onto the screen for a window, bitmaps made from device-independent bitmaps, and the count of
// live objects.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "base/region.h"
#include "display/surfaces.h"
#include "windows.h"

namespace platform::gdi {

// The one framebuffer of the whole screen: 32-bit XRGB pixels, row by row from the top. The
// program counts width x height pixels; each is scale x scale pixels of the device, which the
// framebuffer holds: DeviceWidth() x DeviceHeight() of them.
class Screen {
 public:
  // `memory`, when given, holds the pixels (the display's own, shown without copying);
  // otherwise the screen has memory of its own. With `surfaces`, the display draws on the
  // screen and on bitmaps made for it where it can, and the framebuffer does not hold what it
  // drew until Sync.
  static void Init(int width, int height, int scale = 1, std::uint32_t* memory = nullptr,
                   display::Surfaces* surfaces = nullptr);
  static Screen& Get();

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Scale() const { return scale_; }
  int DeviceWidth() const { return width_ * scale_; }
  int DeviceHeight() const { return height_ * scale_; }
  std::uint32_t* Pixels() { return pixels_; }
  const std::uint32_t* Pixels() const { return pixels_; }

  display::Surfaces* Surfaces() const { return surfaces_; }
  // Areas, here and below, are in device pixels.
  // Makes the framebuffer hold what the screen shows within `area`, before drawing there in
  // memory or reading it.
  void Sync(const Region& area) const {
    if (surfaces_) surfaces_->SyncScreen(area);
  }
  // Before drawing in memory that sets every pixel of `area` without reading it.
  void Forget(const Region& area) const {
    if (surfaces_) surfaces_->ForgetScreen(area);
  }

  // The parts of the screen changed since the last call; drawing marks them. Far-apart
  // changes stay apart, so that only what changed needs showing.
  Region TakeDirty();
  void MarkDirty(const Rect& r);

 private:
  int width_ = 0;
  int height_ = 0;
  int scale_ = 1;
  std::vector<std::uint32_t> owned_;
  std::uint32_t* pixels_ = nullptr;
  display::Surfaces* surfaces_ = nullptr;
  Region dirty_;
};

// Where a window DC draws, asked anew at every drawing call: the origin of its coordinates and
// the part of the screen it may change, both in screen pixels. As a blit source such a DC reads
// the screen from its origin, whatever the clip.
struct DcGeometry {
  int originX = 0;
  int originY = 0;
  Region clip;
};
using GeometrySource = std::function<DcGeometry()>;

HDC CreateScreenDC(GeometrySource geometry);
void DeleteScreenDC(HDC hdc);

// A bitmap from a packed device-independent bitmap (header, colour table, bits), as a bitmap
// resource holds it; colour bitmaps become screen-compatible, 1-bit ones monochrome.
HBITMAP CreateBitmapFromDib(std::span<const std::uint8_t> dib);
// The same for a bitmap resource, whose bytes stay where they are while the program runs: the
// colour bitmaps made from one resource share its decoded image until one of them is drawn on.
HBITMAP CreateResourceBitmap(std::span<const std::uint8_t> resource);

// The two bitmaps of an icon image (header with doubled height, colour table, XOR bits, AND
// mask): the colour image and the monochrome mask.
struct IconBitmaps {
  HBITMAP colour;
  HBITMAP mask;
};
IconBitmaps CreateIconBitmaps(std::span<const std::uint8_t> iconImage);
// An icon image as 0xAARRGGBB pixels, row by row from the top, with alpha 0 where its mask lets
// the screen show through and 0xFF elsewhere; no pixels when the image cannot be read.
struct ArgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};
ArgbImage IconArgb(std::span<const std::uint8_t> iconImage);

// Live objects by kind, stock objects excluded.
struct ObjectCounts {
  int dcs = 0;
  int bitmaps = 0;
  int brushes = 0;
  int fonts = 0;
  int Total() const { return dcs + bitmaps + brushes + fonts; }
  friend bool operator==(const ObjectCounts&, const ObjectCounts&) = default;
};
ObjectCounts LiveObjects();

}  // namespace platform::gdi
