// CreateSolidBrush and CreatePen.
#include "gdi/brush_pen.h"

#include "gdi/object_table.h"

using platform::gdi::ObjectTable;

HBRUSH CreateSolidBrush(COLORREF clrref) {
  return HBRUSH(ObjectTable::Get().Add(platform::gdi::Brush{BS_SOLID, clrref & 0x00FFFFFF}));
}

// Solid, dotted and null pens; other styles are drawn as solid lines.
HPEN CreatePen(int fnPenStyle, int nWidth, COLORREF clrref) {
  if (fnPenStyle < PS_SOLID || fnPenStyle > PS_NULL + 1) return HPEN();
  return HPEN(ObjectTable::Get().Add(
      platform::gdi::Pen{fnPenStyle, nWidth < 1 ? 1 : nWidth, clrref & 0x00FFFFFF}));
}
