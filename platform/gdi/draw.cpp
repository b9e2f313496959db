// Filled rectangles and single pixels.
#include "gdi/fill.h"
#include "gdi/object_table.h"

namespace platform::gdi {
namespace {

constexpr COLORREF kInvalidColour = 0xFFFFFFFF;
constexpr RasterOp kPatCopy = RasterOp::FromCode(PATCOPY);

// Gives null for a handle that is not a brush and for a BS_NULL brush, so FillRect returns 0 for
// both.
const Brush* SolidBrush(HBRUSH hbr) {
  const Brush* b = ObjectTable::Get().Find<Brush>(hbr.value);
  return b && b->style != BS_NULL ? b : nullptr;
}

Rect FromRECT(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

}  // namespace
}  // namespace platform::gdi

using namespace platform::gdi;
using platform::Rect;

int FillRect(HDC hdc, const RECT* lprc, HBRUSH hbr) {
  // The target is fetched before lprc is checked, so an empty rectangle stands in for a null one.
  const auto t = TargetOf(hdc, {}, lprc ? FromRECT(*lprc) : Rect{});
  const Brush* brush = SolidBrush(hbr);
  if (!t || !lprc || !brush) return 0;
  Fill(*t, t->ToSurface(FromRECT(*lprc)), brush->colour, kPatCopy);
  return 1;
}

COLORREF SetPixel(HDC hdc, int nXPos, int nYPos, COLORREF clrref) {
  const auto t = TargetOf(hdc, {}, {nXPos, nYPos, nXPos + 1, nYPos + 1});
  if (!t) return kInvalidColour;
  const Rect pixel = t->ToSurface({nXPos, nYPos, nXPos + 1, nYPos + 1});
  // A pixel outside the clip is reported as invalid and nothing is drawn.
  if (!t->clip.Contains(pixel.left, pixel.top)) return kInvalidColour;
  Fill(*t, pixel, clrref, kPatCopy);
  // Returns the colour as the surface can hold it: black or white on a monochrome one, otherwise
  // the colour without its top byte.
  return t->surface.Mono() ? (ToMono(clrref) ? RGB(255, 255, 255) : RGB(0, 0, 0))
                           : clrref & 0x00FFFFFF;
}
