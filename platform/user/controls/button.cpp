// The "button" class: push buttons, the default push button with its heavier border, check boxes
// and group boxes, in Windows 3.1's look.
//
// A check box keeps the value that BM_SETCHECK gives it and shows every value but 0 as checked;
// BM_GETCHECK reports such a box as checked, 1, so that what a dialog reads back is 0 or 1. A
// click on an automatic check box makes a checked one 0 and an unchecked one 1.
#include "user/controls.h"
#include "user/controls/control_classes.h"
#include "user/controls/control_paint.h"
#include "user/dialog_manager.h"
#include "user/window.h"

namespace platform::user {
namespace {

constexpr int kCheckBoxSize = 13;
constexpr int kCheckTextGap = 4;     // from the box to the text
constexpr int kGroupTextIndent = 8;  // from the group box's left edge to its text
constexpr WPARAM kStatePushed = 0x0004;
constexpr WPARAM kStateFocus = 0x0008;

struct ButtonState {
  HFONT font;
  UINT check = 0;
  bool pushed = false;    // drawn pushed in
  bool tracking = false;  // the mouse button went down on it and is held
  bool spaceDown = false;
  bool focused = false;
};

ControlStates<ButtonState>& States() {
  static ControlStates<ButtonState> states;
  return states;
}

DWORD KindOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & 0x0F; }
bool IsPush(DWORD kind) { return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON; }
bool IsCheckBox(DWORD kind) { return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX; }

void Redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

const char* TextOf(HWND hwnd) {
  Window* w = WindowTable::Get().Find(hwnd);
  return w != nullptr ? w->text.c_str() : "";
}

COLORREF TextColour(HWND hwnd, int enabledColour) {
  return GetSysColor(IsWindowEnabled(hwnd) ? enabledColour : COLOR_GRAYTEXT);
}

// Draws the text with its top-left corner at (x, y); returns where it stands.
Rect DrawLabel(HDC hdc, HWND hwnd, int x, int y) {
  const char* text = TextOf(hwnd);
  Rect bounds = TextBounds(hdc, text, true).Offset(x, y);
  RECT rc;
  SetRect(&rc, bounds.left, bounds.top, bounds.right, bounds.bottom);
  DrawText(hdc, text, -1, &rc, DT_SINGLELINE);
  return bounds;
}

void PaintPushButton(HWND hwnd, HDC hdc, const Rect& r, const ButtonState& s) {
  const COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
  const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  const int w = r.Width();
  const int h = r.Height();
  FillSolid(hdc, r, GetSysColor(COLOR_WINDOW));
  // A black frame whose corner pixels are left out, so that the corners look rounded.
  FillSolid(hdc, {1, 0, w - 1, 1}, frame);
  FillSolid(hdc, {1, h - 1, w - 1, h}, frame);
  FillSolid(hdc, {0, 1, 1, h - 1}, frame);
  FillSolid(hdc, {w - 1, 1, w, h - 1}, frame);
  Rect face{1, 1, w - 1, h - 1};
  if (KindOf(hwnd) == BS_DEFPUSHBUTTON) {
    FrameSolid(hdc, face, frame);
    face = {face.left + 1, face.top + 1, face.right - 1, face.bottom - 1};
  }
  FillSolid(hdc, face, GetSysColor(COLOR_BTNFACE));
  int shift = 0;
  if (s.pushed) {
    FillSolid(hdc, {face.left, face.top, face.right, face.top + 1}, shadow);
    FillSolid(hdc, {face.left, face.top, face.left + 1, face.bottom}, shadow);
    shift = 1;
  } else {
    // Two rings: light along the top and the left, shadow along the bottom and the right.
    for (int i = 0; i < 2; ++i) {
      FillSolid(hdc, {face.left, face.top + i, face.right - 1 - i, face.top + i + 1}, light);
      FillSolid(hdc, {face.left + i, face.top, face.left + i + 1, face.bottom - 1 - i}, light);
      FillSolid(hdc, {face.left + 1 + i, face.bottom - 1 - i, face.right, face.bottom - i}, shadow);
      FillSolid(hdc, {face.right - 1 - i, face.top + 1 + i, face.right - i, face.bottom}, shadow);
    }
  }
  SelectedFont font(hdc, s.font);
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, TextColour(hwnd, COLOR_BTNTEXT));
  Rect bounds = TextBounds(hdc, TextOf(hwnd), true);
  Rect text =
      DrawLabel(hdc, hwnd, (w - bounds.Width()) / 2 + shift, (h - bounds.Height()) / 2 + shift);
  if (s.focused) {
    DrawFocusFrame(hdc, {text.left - 2, text.top - 1, text.right + 2, text.bottom + 1});
  }
}

void PaintCheckBox(HWND hwnd, HDC hdc, const Rect& r, const ButtonState& s) {
  const COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
  FillSolid(hdc, r, GetSysColor(COLOR_WINDOW));
  const int top = (r.Height() - kCheckBoxSize) / 2;
  const Rect box{0, top, kCheckBoxSize, top + kCheckBoxSize};
  FrameSolid(hdc, box, frame);
  // Held down, the box has a double frame.
  if (s.pushed) FrameSolid(hdc, {box.left + 1, box.top + 1, box.right - 1, box.bottom - 1}, frame);
  if (s.check != 0) {
    for (int i = 1; i < kCheckBoxSize - 1; ++i) {
      SetPixel(hdc, box.left + i, box.top + i, frame);
      SetPixel(hdc, box.right - 1 - i, box.top + i, frame);
    }
  }
  SelectedFont font(hdc, s.font);
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, TextColour(hwnd, COLOR_WINDOWTEXT));
  Rect bounds = TextBounds(hdc, TextOf(hwnd), true);
  Rect text =
      DrawLabel(hdc, hwnd, kCheckBoxSize + kCheckTextGap, (r.Height() - bounds.Height()) / 2);
  if (s.focused) DrawFocusFrame(hdc, {text.left - 1, text.top, text.right + 1, text.bottom});
}

void PaintGroupBox(HWND hwnd, HDC hdc, const Rect& r, const ButtonState& s) {
  FillSolid(hdc, r, GetSysColor(COLOR_WINDOW));
  SelectedFont font(hdc, s.font);
  Rect bounds = TextBounds(hdc, TextOf(hwnd), true);
  FrameSolid(hdc, {0, bounds.Height() / 2, r.Width(), r.Height()}, GetSysColor(COLOR_WINDOWFRAME));
  SetBkMode(hdc, OPAQUE);
  SetBkColor(hdc, GetSysColor(COLOR_WINDOW));
  SetTextColor(hdc, TextColour(hwnd, COLOR_WINDOWTEXT));
  DrawLabel(hdc, hwnd, kGroupTextIndent, 0);
}

void Paint(HWND hwnd, const ButtonState& s) {
  Painting p(hwnd);
  DWORD kind = KindOf(hwnd);
  if (IsPush(kind)) {
    PaintPushButton(hwnd, p.dc(), p.client(), s);
  } else if (IsCheckBox(kind)) {
    PaintCheckBox(hwnd, p.dc(), p.client(), s);
  } else if (kind == BS_GROUPBOX) {
    PaintGroupBox(hwnd, p.dc(), p.client(), s);
  }
}

LRESULT DialogCode(HWND hwnd) {
  switch (KindOf(hwnd)) {
    case BS_PUSHBUTTON:
      return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_DEFPUSHBUTTON:
      return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_GROUPBOX:
      return DLGC_STATIC;
  }
  return DLGC_BUTTON;
}

void SetPushed(HWND hwnd, ButtonState& s, bool pushed) {
  if (s.pushed == pushed) return;
  s.pushed = pushed;
  Redraw(hwnd);
}

// The mouse or the space bar let go of a pushed button.
void Release(HWND hwnd, ButtonState& s) {
  bool wasPushed = s.pushed;
  s.tracking = false;
  s.spaceDown = false;
  SetPushed(hwnd, s, false);
  if (GetCapture() == hwnd) ReleaseCapture();
  if (wasPushed) ClickButton(hwnd);
}

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  ButtonState& s = States().Of(hwnd);
  const DWORD kind = KindOf(hwnd);
  switch (msg) {
    case WM_GETDLGCODE:
      return DialogCode(hwnd);

    case WM_SETFONT:
      s.font = HFONT(wParam);
      if (LOWORD(static_cast<DWORD>(lParam)) != 0) Redraw(hwnd);
      return 0;
    case WM_GETFONT:
      return s.font.value;

    case BM_GETCHECK:
      return IsCheckBox(kind) && s.check != 0 ? 1 : 0;
    case BM_SETCHECK:
      if (IsCheckBox(kind) && s.check != wParam) {
        s.check = wParam;
        Redraw(hwnd);
      }
      return 0;
    case BM_GETSTATE:
      return (IsCheckBox(kind) ? s.check : 0) | (s.pushed ? kStatePushed : 0) |
             (s.focused ? kStateFocus : 0);
    case BM_SETSTATE:
      SetPushed(hwnd, s, wParam != 0);
      return 0;
    case BM_SETSTYLE:
      if (Window* w = WindowTable::Get().Find(hwnd)) {
        w->style = (w->style & ~0x0FUL) | (wParam & 0x0F);
        if (LOWORD(static_cast<DWORD>(lParam)) != 0) Redraw(hwnd);
      }
      return 0;

    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (kind == BS_GROUPBOX) return 0;
      SetFocus(hwnd);
      SetCapture(hwnd);
      s.tracking = true;
      SetPushed(hwnd, s, true);
      return 0;
    case WM_MOUSEMOVE:
      if (s.tracking) {
        RECT rc;
        GetClientRect(hwnd, &rc);
        POINT pt{static_cast<std::int16_t>(LOWORD(static_cast<DWORD>(lParam))),
                 static_cast<std::int16_t>(HIWORD(static_cast<DWORD>(lParam)))};
        SetPushed(hwnd, s, PtInRect(&rc, pt) != 0);
      }
      return 0;
    case WM_LBUTTONUP:
      if (s.tracking) Release(hwnd, s);
      return 0;

    case WM_KEYDOWN:
      if (wParam == VK_SPACE && kind != BS_GROUPBOX) {
        if (!s.spaceDown) {
          s.spaceDown = true;
          SetPushed(hwnd, s, true);
        }
        return 0;
      }
      break;
    case WM_KEYUP:
      if (wParam == VK_SPACE && s.spaceDown) {
        Release(hwnd, s);
        return 0;
      }
      break;

    case WM_SETFOCUS:
      s.focused = true;
      Redraw(hwnd);
      DialogControlFocused(hwnd);
      return 0;
    case WM_KILLFOCUS:
      s.focused = false;
      s.spaceDown = false;
      s.tracking = false;
      if (GetCapture() == hwnd) ReleaseCapture();
      s.pushed = false;
      Redraw(hwnd);
      return 0;

    case WM_ENABLE:
      Redraw(hwnd);
      return 0;
    case WM_SETTEXT: {
      LRESULT result = DefWindowProc(hwnd, msg, wParam, lParam);
      Redraw(hwnd);
      return result;
    }

    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      Paint(hwnd, s);
      return 0;

    case WM_NCDESTROY:
      States().Forget(hwnd);
      break;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

void ClickButton(HWND button) {
  if (KindOf(button) == BS_AUTOCHECKBOX) {
    ButtonState& s = States().Of(button);
    s.check = s.check != 0 ? 0 : 1;
    Redraw(button);
  }
  Notify(button, BN_CLICKED);
}

void RegisterButtonClass() { RegisterControlClass("button", ButtonProc); }

}  // namespace platform::user
