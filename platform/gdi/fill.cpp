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

// The binary operation R2_x is the truth table x - 1 over (pen, destination): bit (P << 1 | D).
RasterOp FromRop2(int rop2) {
  const int table = (rop2 - 1) & 0x0F;
  std::uint8_t index = 0;
  for (int i = 0; i < 8; ++i) {
    const int p = (i >> 2) & 1;
    const int d = i & 1;
    if ((table >> (p << 1 | d)) & 1) index |= 1 << i;
  }
  return {index};
}

}  // namespace platform::gdi
