/*
 * Sets, moves and tests 16-bit rectangles whose right and bottom edges lie just outside them, so
 * one with right equal to left is empty.
 */
#include <algorithm>

#include "windows.h"

namespace {
// Keeps the low 16 bits, so OffsetRect wraps round: 32767 + 1 becomes -32768.
std::int16_t W(int v) { return static_cast<std::int16_t>(v); }
}  // namespace

void SetRect(LPRECT lprc, int nLeft, int nTop, int nRight, int nBottom) {
  *lprc = RECT{W(nLeft), W(nTop), W(nRight), W(nBottom)};
}

void SetRectEmpty(LPRECT lprc) { *lprc = RECT{0, 0, 0, 0}; }

void OffsetRect(LPRECT lprc, int x, int y) {
  SetRect(lprc, lprc->left + x, lprc->top + y, lprc->right + x, lprc->bottom + y);
}

BOOL IsRectEmpty(const RECT* lprc) {
  return lprc->right <= lprc->left || lprc->bottom <= lprc->top ? TRUE : FALSE;
}

BOOL PtInRect(const RECT* lprc, POINT pt) {
  return pt.x >= lprc->left && pt.x < lprc->right && pt.y >= lprc->top && pt.y < lprc->bottom
             ? TRUE
             : FALSE;
}
