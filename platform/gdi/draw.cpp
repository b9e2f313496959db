// Rectangles, lines and single pixels.
#include <cstdlib>
#include <utility>

#include "gdi/fill.h"
#include "gdi/object_table.h"

namespace platform::gdi {
namespace {

constexpr COLORREF kInvalidColour = 0xFFFFFFFF;
constexpr RasterOp kPatCopy = RasterOp::FromCode(PATCOPY);

const Brush* SolidBrush(HBRUSH hbr) {
  const Brush* b = ObjectTable::Get().Find<Brush>(hbr.value);
  return b && b->style != BS_NULL ? b : nullptr;
}

const Pen* VisiblePen(const Dc& dc) {
  const Pen* p = ObjectTable::Get().Find<Pen>(dc.pen.value);
  return p && p->style != PS_NULL ? p : nullptr;
}

// A pen's pixel at (x, y) in DC coordinates; `index` counts the pixels along the line, of which
// a dotted pen draws every other one (and, in opaque mode, the rest in the background colour).
void Plot(const DrawTarget& t, const Pen& pen, int x, int y, int index) {
  COLORREF colour = pen.colour;
  if (pen.style == PS_DOT && index % 2 == 1) {
    if (t.dc->bkMode != OPAQUE) return;
    colour = t.dc->bkColour;
  }
  const int sx = x + t.originX;
  const int sy = y + t.originY;
  Fill(t, {sx, sy, sx + 1, sy + 1}, colour, FromRop2(t.dc->rop2));
}

// From (x0, y0) to (x1, y1), the end point excluded.
void Line(const DrawTarget& t, const Pen& pen, int x0, int y0, int x1, int y1) {
  const int dx = std::abs(x1 - x0);
  const int dy = -std::abs(y1 - y0);
  const int stepX = x0 < x1 ? 1 : -1;
  const int stepY = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (int i = 0; x0 != x1 || y0 != y1; ++i) {
    Plot(t, pen, x0, y0, i);
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += stepX;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += stepY;
    }
  }
}

Rect FromRECT(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

}  // namespace
}  // namespace platform::gdi

using namespace platform::gdi;
using platform::Rect;

int FillRect(HDC hdc, const RECT* lprc, HBRUSH hbr) {
  const auto t = TargetOf(hdc, {}, lprc ? FromRECT(*lprc) : Rect{});
  const Brush* brush = SolidBrush(hbr);
  if (!t || !lprc || !brush) return 0;
  Fill(*t, t->ToSurface(FromRECT(*lprc)), brush->colour, kPatCopy);
  return 1;
}

// The outline in the pen, the inside in the brush; right and bottom are outside.
BOOL Rectangle(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect) {
  const auto t = TargetOf(hdc);
  if (!t) return FALSE;
  const Pen* pen = VisiblePen(*t->dc);
  if (const Brush* brush = SolidBrush(t->dc->brush)) {
    const Rect inside = pen ? Rect{nLeftRect + 1, nTopRect + 1, nRightRect - 1, nBottomRect - 1}
                            : Rect{nLeftRect, nTopRect, nRightRect - 1, nBottomRect - 1};
    Fill(*t, t->ToSurface(inside), brush->colour, FromRop2(t->dc->rop2));
  }
  if (pen && nRightRect - nLeftRect > 1 && nBottomRect - nTopRect > 1) {
    const int r = nRightRect - 1;
    const int b = nBottomRect - 1;
    Line(*t, *pen, nLeftRect, nTopRect, r, nTopRect);
    Line(*t, *pen, r, nTopRect, r, b);
    Line(*t, *pen, r, b, nLeftRect, b);
    Line(*t, *pen, nLeftRect, b, nLeftRect, nTopRect);
  }
  return TRUE;
}

DWORD MoveTo(HDC hdc, int nXPos, int nYPos) {
  Dc* dc = ObjectTable::Get().Find<Dc>(hdc.value);
  if (!dc) return 0;
  const POINT old = std::exchange(
      dc->position, POINT{static_cast<std::int16_t>(nXPos), static_cast<std::int16_t>(nYPos)});
  return static_cast<DWORD>(MAKELONG(static_cast<WORD>(old.x), static_cast<WORD>(old.y)));
}

BOOL LineTo(HDC hdc, int nXEnd, int nYEnd) {
  const auto t = TargetOf(hdc);
  if (!t) return FALSE;
  if (const Pen* pen = VisiblePen(*t->dc)) {
    Line(*t, *pen, t->dc->position.x, t->dc->position.y, nXEnd, nYEnd);
  }
  t->dc->position = {static_cast<std::int16_t>(nXEnd), static_cast<std::int16_t>(nYEnd)};
  return TRUE;
}

COLORREF SetPixel(HDC hdc, int nXPos, int nYPos, COLORREF clrref) {
  const auto t = TargetOf(hdc, {}, {nXPos, nYPos, nXPos + 1, nYPos + 1});
  if (!t) return kInvalidColour;
  const int x = nXPos + t->originX;
  const int y = nYPos + t->originY;
  if (!t->clip.Contains(x, y)) return kInvalidColour;
  Fill(*t, {x, y, x + 1, y + 1}, clrref, kPatCopy);
  return t->surface.Mono() ? (ToMono(clrref) ? RGB(255, 255, 255) : RGB(0, 0, 0))
                           : clrref & 0x00FFFFFF;
}

COLORREF GetPixel(HDC hdc, int nXPos, int nYPos) {
  const auto s = SourceOf(hdc, {nXPos, nYPos, nXPos + 1, nYPos + 1});
  if (!s) return kInvalidColour;
  const int x = nXPos + s->originX;
  const int y = nYPos + s->originY;
  if (!s->surface.Bounds().Contains(x, y)) return kInvalidColour;
  if (s->surface.Mono()) {
    return s->surface.Row<MonoPixel>(y)[x] ? RGB(255, 255, 255) : RGB(0, 0, 0);
  }
  return ToColorRef(s->surface.Row<ColourPixel>(y)[x] & kPixelMask<ColourPixel>);
}
