// A DC resolved for one drawing call: the pixels it draws on or reads, where its coordinates
// start on them, and the part that drawing may change.
#pragma once

#include <climits>
#include <optional>

#include "base/region.h"
#include "gdi/dc.h"
#include "gdi/surface.h"

namespace platform::gdi {

// Every pixel that a DC can reach.
inline constexpr Rect kAnywhere{INT_MIN / 4, INT_MIN / 4, INT_MAX / 4, INT_MAX / 4};

// A rectangle of a DC (from the origin of its surface) as surface pixels, each pixel a block of
// the surface's scale; cut to what a surface can hold, so that it does not overflow.
inline Rect ScaledToSurface(const Rect& r, int scale) {
  constexpr int kLimit = 1 << 28;
  return r.Intersect({-kLimit, -kLimit, kLimit, kLimit}).Scaled(scale);
}

// Origins are in the DC's pixels; the surface, the clip and what drawing changes are in surface
// (device) pixels, of which each of the DC's pixels is a block of surface.scale on each side.
struct DrawTarget {
  Dc* dc = nullptr;
  Surface surface{};
  int originX = 0;
  int originY = 0;
  Region clip{};  // in surface pixels
  bool screen = false;

  // The DC's rectangle in surface pixels.
  Rect ToSurface(const Rect& r) const {
    return ScaledToSurface(r.Offset(originX, originY), surface.scale);
  }
  // Notes that the pixels of `r` (surface pixels) may have changed.
  void Changed(const Rect& r) const;
};

// Nothing when hdc is not a DC. `overwritten` (DC coordinates) is a rectangle whose every pixel
// the caller is about to set without reading it: a bitmap that it covers is not cleared first.
// `touched` (DC coordinates) holds every pixel that the caller reads or changes: there the
// framebuffer is brought up to date with what the display drew.
std::optional<DrawTarget> TargetOf(HDC hdc, const Rect& overwritten = {},
                                   const Rect& touched = kAnywhere);

// What a blit reads from a DC: all of its bitmap, or for a screen DC the whole screen.
struct BlitSource {
  Dc* dc = nullptr;
  Surface surface{};
  int originX = 0;
  int originY = 0;
};
// `touched` (DC coordinates) holds every pixel that the caller reads.
std::optional<BlitSource> SourceOf(HDC hdc, const Rect& touched = kAnywhere);

}  // namespace platform::gdi
