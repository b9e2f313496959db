/*
 * Paints a rectangle in one colour, choosing the pixel type by the surface and combining row by
 * row within the clip. The target is then told of the whole rectangle, not just the clipped part.
 */
#include "gdi/fill.h"

namespace platform::gdi {
namespace {

template <class T>
void FillPixels(const DrawTarget& t, const Rect& r, COLORREF colour, RasterOp op) {
  const T p = PixelOf<T>(colour);
  const Region areas = t.clip.Intersect(r);
  for (const Rect& area : areas.Rects()) {
    for (int y = area.top; y < area.bottom; ++y) {
      FillRow(op, t.surface.Row<T>(y) + area.left, p, area.Width());
    }
  }
}

}  // namespace

void Fill(const DrawTarget& t, const Rect& r, COLORREF colour, RasterOp op) {
  if (t.surface.Mono()) {
    FillPixels<MonoPixel>(t, r, colour, op);
  } else if (t.surface.colour) {
    FillPixels<ColourPixel>(t, r, colour, op);
  }
  t.Changed(r);
}

}  // namespace platform::gdi
