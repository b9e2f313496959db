/*
 * Scope guards for painting a control: each constructor opens the paint or selects a font and its
 * destructor undoes that, so a SelectedFont must end before the Painting whose DC it uses.
 */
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

Rect TextBounds(HDC hdc, const char* text, bool prefixes) {
  RECT rc{0, 0, 0, 0};
  // DT_CALCRECT draws nothing and only extends the empty rectangle to the text's size.
  DrawText(hdc, text, static_cast<int>(std::strlen(text)), &rc,
           DT_CALCRECT | DT_SINGLELINE | (prefixes ? 0 : DT_NOPREFIX));
  return Rect{0, 0, rc.right, rc.bottom};
}

}  // namespace platform::user
