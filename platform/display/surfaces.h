// Pixels that live on the display and are drawn by it: surfaces of 32-bit XRGB pixels (on X11,
// pixmaps) and the screen itself (the program's windows). GDI keeps a bitmap made for the screen
// here while it is drawn on from the screen or from other such bitmaps, so that the pixels do
// not travel between the program and the display at every step.
#pragma once

#include <cstdint>

#include "base/region.h"

namespace platform::display {

using SurfaceId = std::uint32_t;

// The screen as a surface, in screen pixels.
inline constexpr SurfaceId kScreenSurface = 0;

// How an operation sets a pixel from its source pixel S and its destination pixel D, bit by bit:
// a truth table over (S, D), bit (S << 1 | D). The bits (planes) of a pixel that are set in
// `planes` take `whereSet`, the others `whereClear`: a ternary operation with a solid pattern
// is one table for the planes where the pattern is 1 and one for those where it is 0.
struct PlaneOp {
  std::uint32_t planes = 0;
  std::uint8_t whereSet = 0;
  std::uint8_t whereClear = 0;
};

class Surfaces {
 public:
  virtual ~Surfaces() = default;

  // A new surface of the given size, whose pixels are undefined; 0 when the display refuses it.
  virtual SurfaceId Create(int width, int height) = 0;
  virtual void Destroy(SurfaceId surface) = 0;

  // The parts of the screen that the display can draw on.
  virtual Region ScreenShown() const = 0;
  // Makes the framebuffer hold what the screen shows within `area`: what the display drew
  // there is read back into it.
  virtual void SyncScreen(const Region& area) = 0;
  // Before the program sets every pixel of `area` in the framebuffer: what the display drew
  // there is dropped, not read back.
  virtual void ForgetScreen(const Region& area) = 0;
  // Whether the display drew any pixel of `area` on the screen since it was last synced.
  virtual bool DrewOnScreen(const Region& area) const = 0;

  // Within `area` of `dest`, combines each pixel with the pixel of `source` at (dx, dy) from it.
  virtual void Copy(SurfaceId dest, const Region& area, SurfaceId source, int dx, int dy,
                    PlaneOp op) = 0;
  // The same with source pixels from memory: rows of `stride` pixels, the first of which lands
  // on the top-left corner of `at`; `area` lies within `at`.
  virtual void Put(SurfaceId dest, const Region& area, const Rect& at, const std::uint32_t* pixels,
                   int stride, PlaneOp op) = 0;
  // The same with a monochrome source: one byte a pixel, 1 becoming `one` and 0 `zero`.
  virtual void PutMono(SurfaceId dest, const Region& area, const Rect& at,
                       const std::uint8_t* pixels, int stride, std::uint32_t one,
                       std::uint32_t zero, PlaneOp op) = 0;
  // The same with an operation that reads no source.
  virtual void Fill(SurfaceId dest, const Region& area, PlaneOp op) = 0;
  // Reads the rectangle `r` of a surface other than the screen into rows of `stride` pixels;
  // false when the display failed to.
  virtual bool Read(SurfaceId source, const Rect& r, std::uint32_t* pixels, int stride) = 0;
};

}  // namespace platform::display
