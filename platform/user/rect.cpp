#include <algorithm>

#include "windows.h"

namespace {
std::int16_t W(int v) { return static_cast<std::int16_t>(v); }
}  // namespace

void SetRect(LPRECT lprc, int nLeft, int nTop, int nRight, int nBottom) {
  *lprc = RECT{W(nLeft), W(nTop), W(nRight), W(nBottom)};
}

void SetRectEmpty(LPRECT lprc) { *lprc = RECT{0, 0, 0, 0}; }

void OffsetRect(LPRECT lprc, int x, int y) {
  SetRect(lprc, lprc->left + x, lprc->top + y, lprc->right + x, lprc->bottom + y);
}

void InflateRect(LPRECT lprc, int xAmt, int yAmt) {
  SetRect(lprc, lprc->left - xAmt, lprc->top - yAmt, lprc->right + xAmt, lprc->bottom + yAmt);
}

BOOL IsRectEmpty(const RECT* lprc) {
  return lprc->right <= lprc->left || lprc->bottom <= lprc->top ? TRUE : FALSE;
}

BOOL IntersectRect(LPRECT lprcDst, const RECT* a, const RECT* b) {
  SetRect(lprcDst, std::max(a->left, b->left), std::max(a->top, b->top),
          std::min(a->right, b->right), std::min(a->bottom, b->bottom));
  if (IsRectEmpty(lprcDst)) {
    SetRectEmpty(lprcDst);
    return FALSE;
  }
  return TRUE;
}

BOOL PtInRect(const RECT* lprc, POINT pt) {
  return pt.x >= lprc->left && pt.x < lprc->right && pt.y >= lprc->top && pt.y < lprc->bottom
             ? TRUE
             : FALSE;
}
