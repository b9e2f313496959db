// A bitmap's pixels: colour (32-bit XRGB) or monochrome. The memory is taken when the pixels
// are first used, so that a bitmap that is created and deleted untouched costs nothing; a new
// bitmap is black. A bitmap loaded from a resource shares the resource's decoded image with the
// other bitmaps loaded from it until it is drawn on. A colour bitmap made for the screen may
// live on the display instead (see display/surfaces.h); its pixels come back into memory when
// they are asked for. On a screen of scale N a colour bitmap made for the screen has N x N device
// pixels for each of its pixels, so that a copy of the screen keeps every device pixel; the
// others (resources, monochrome bitmaps, those made from bits) have one.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "display/surfaces.h"
#include "gdi/surface.h"

namespace platform::gdi {

using SharedImage = std::shared_ptr<const std::vector<ColourPixel>>;

// A surface of the display, destroyed with its owner.
class DisplaySurface {
 public:
  DisplaySurface() = default;
  DisplaySurface(display::Surfaces* surfaces, display::SurfaceId id)
      : surfaces_(surfaces), id_(id) {}
  ~DisplaySurface() { Reset(); }
  DisplaySurface(DisplaySurface&& o) noexcept
      : surfaces_(o.surfaces_), id_(std::exchange(o.id_, 0)) {}
  DisplaySurface& operator=(DisplaySurface&& o) noexcept {
    if (this != &o) {
      Reset();
      surfaces_ = o.surfaces_;
      id_ = std::exchange(o.id_, 0);
    }
    return *this;
  }

  explicit operator bool() const { return id_ != 0; }
  display::SurfaceId id() const { return id_; }
  display::Surfaces* surfaces() const { return surfaces_; }
  void Reset() {
    if (id_ != 0) surfaces_->Destroy(std::exchange(id_, 0));
  }

 private:
  display::Surfaces* surfaces_ = nullptr;
  display::SurfaceId id_ = 0;
};

class Bitmap {
 public:
  enum class Format { Mono, Colour };

  // Bitmaps of more pixels than this, or wider or higher than kMaxSide, cannot be made.
  static constexpr int kMaxSide = 16384;
  static constexpr std::int64_t kMaxBytes = 256 << 20;
  static bool SizeAllowed(int width, int height, Format format, int scale = 1);

  Bitmap(int width, int height, Format format, int scale = 1)
      : width_(width), height_(height), format_(format), scale_(scale) {}
  // A colour bitmap that shows `image` (width x height pixels) until it is drawn on.
  Bitmap(int width, int height, SharedImage image)
      : width_(width),
        height_(height),
        format_(Format::Colour),
        scale_(1),
        shared_(std::move(image)) {}
  ~Bitmap();
  Bitmap(Bitmap&&) = default;
  Bitmap& operator=(Bitmap&&) = default;

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Mono() const { return format_ == Format::Mono; }
  Rect Bounds() const { return {0, 0, width_, height_}; }
  // Device pixels per pixel, on each axis.
  int Scale() const { return scale_; }

  // Lets a colour bitmap made for the screen live on `surfaces`.
  void AllowDisplay(display::Surfaces* surfaces) {
    if (!Mono() && scale_ == 1) displayable_ = surfaces;
  }
  bool Displayable() const { return displayable_ != nullptr; }
  // The bitmap's surface on the display, 0 while its pixels are in memory.
  display::SurfaceId OnDisplay() const { return surface_.id(); }
  // Counts the blits of the bitmap onto the screen; true from the second on, when it is worth
  // putting on the display once rather than copying in memory each time.
  bool CopiedOntoScreenAgain() { return ++screenCopies_ > 1; }
  // Moves the pixels onto the display, without them when the caller is about to set every
  // pixel; false, and the bitmap stays in memory for good, when the display refuses.
  bool MoveToDisplay(bool overwritten);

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
  // Brings the pixels back from the display, or drops them when they are to be overwritten.
  void MoveToMemory(bool overwritten);

  int width_;
  int height_;
  Format format_;
  int scale_;
  std::vector<ColourPixel> colour_;
  std::vector<MonoPixel> mono_;
  SharedImage shared_;
  display::Surfaces* displayable_ = nullptr;
  DisplaySurface surface_;
  int screenCopies_ = 0;
};

}  // namespace platform::gdi
