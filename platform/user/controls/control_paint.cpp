#include "user/controls/control_paint.h"

#include <cstring>

namespace platform::user {

Painting::Painting(HWND hwnd) : hwnd_(hwnd) {
  BeginPaint(hwnd, &ps_);
  RECT rc;
  GetClientRect(hwnd, &rc);
  client_ = Rect{rc.left, rc.top, rc.right, rc.bottom};
}

Painting::~Painting() { EndPaint(hwnd_, &ps_); }

SelectedFont::SelectedFont(HDC hdc, HFONT font)
    : hdc_(hdc), old_(SelectObject(hdc, font ? HGDIOBJ(font) : GetStockObject(SYSTEM_FONT))) {}

SelectedFont::~SelectedFont() { SelectObject(hdc_, old_); }

void FillSolid(HDC hdc, const Rect& r, COLORREF colour) {
  if (r.Empty()) return;
  RECT rc;
  SetRect(&rc, r.left, r.top, r.right, r.bottom);
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(hdc, &rc, brush);
  DeleteObject(brush);
}

void FrameSolid(HDC hdc, const Rect& r, COLORREF colour) {
  if (r.Empty()) return;
  FillSolid(hdc, {r.left, r.top, r.right, r.top + 1}, colour);
  FillSolid(hdc, {r.left, r.bottom - 1, r.right, r.bottom}, colour);
  FillSolid(hdc, {r.left, r.top, r.left + 1, r.bottom}, colour);
  FillSolid(hdc, {r.right - 1, r.top, r.right, r.bottom}, colour);
}

void DrawFocusFrame(HDC hdc, const Rect& r) {
  auto dot = [&](int x, int y) {
    if ((x - r.left + y - r.top) % 2 == 0) SetPixel(hdc, x, y, RGB(0, 0, 0));
  };
  for (int x = r.left; x < r.right; ++x) {
    dot(x, r.top);
    dot(x, r.bottom - 1);
  }
  for (int y = r.top + 1; y < r.bottom - 1; ++y) {
    dot(r.left, y);
    dot(r.right - 1, y);
  }
}

Rect TextBounds(HDC hdc, const char* text, bool prefixes) {
  RECT rc{0, 0, 0, 0};
  DrawText(hdc, text, static_cast<int>(std::strlen(text)), &rc,
           DT_CALCRECT | DT_SINGLELINE | (prefixes ? 0 : DT_NOPREFIX));
  return Rect{0, 0, rc.right, rc.bottom};
}

}  // namespace platform::user
