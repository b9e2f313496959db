// The "button" class: push buttons, the default push button with its heavier border, check boxes
// and group boxes, in Windows 3.1's look.
//
// A check box keeps the value that BM_SETCHECK gives it and shows every value but 0 as checked;
// BM_GETCHECK reports such a box as checked, 1, so that what a dialog reads back is 0 or 1. A
// click on an automatic check box makes a checked one 0 and an unchecked one 1.
#include "user/classic_style.h"
#include "user/controls.h"
#include "user/controls/control_classes.h"
#include "user/controls/control_paint.h"
#include "user/dialog/dialog_manager.h"
#include "user/window.h"

namespace platform::user {
namespace {

constexpr WPARAM kStatePushed = 0x0004;
constexpr WPARAM kStateFocus = 0x0008;

// Made at the first message, freed with the window.
struct ButtonState : WindowData {
  HFONT font;
  UINT check = 0;
  bool pushed = false;    // drawn pushed in
  bool tracking = false;  // the mouse button went down on it and is held
  bool spaceDown = false;
  bool focused = false;
};

DWORD KindOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & 0x0F; }
bool IsPush(DWORD kind) { return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON; }
bool IsCheckBox(DWORD kind) { return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX; }

void Redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

const char* TextOf(HWND hwnd) {
  Window* w = WindowTable::Get().Find(hwnd);
  return w != nullptr ? w->text.c_str() : "";
}

void Paint(HWND hwnd, const ButtonState& s) {
  Painting p(hwnd);
  const DWORD kind = KindOf(hwnd);
  const ButtonLook look{.isDefault = kind == BS_DEFPUSHBUTTON,
                        .pressed = s.pushed,
                        .enabled = IsWindowEnabled(hwnd) != FALSE,
                        .focused = s.focused};
  SelectedFont font(p.dc(), s.font);
  if (IsPush(kind)) {
    DrawPushButton(p.dc(), p.client(), TextOf(hwnd), look);
  } else if (IsCheckBox(kind)) {
    DrawCheckBox(p.dc(), p.client(), TextOf(hwnd), s.check != 0, look);
  } else if (kind == BS_GROUPBOX) {
    DrawGroupFrame(p.dc(), p.client(), TextOf(hwnd), look.enabled);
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

// An automatic check box changes its state, then the parent hears of the click.
void Click(HWND hwnd, ButtonState& s) {
  if (KindOf(hwnd) == BS_AUTOCHECKBOX) {
    s.check = s.check != 0 ? 0 : 1;
    Redraw(hwnd);
  }
  Notify(hwnd, BN_CLICKED);
}

// The mouse or the space bar let go of a pushed button.
void Release(HWND hwnd, ButtonState& s) {
  bool wasPushed = s.pushed;
  s.tracking = false;
  s.spaceDown = false;
  SetPushed(hwnd, s, false);
  if (GetCapture() == hwnd) ReleaseCapture();
  if (wasPushed) Click(hwnd, s);
}

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  ButtonState* state = DataOf<ButtonState>(hwnd);
  if (state == nullptr) return DefWindowProc(hwnd, msg, wParam, lParam);
  ButtonState& s = *state;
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
    case BM_CLICK:
      Click(hwnd, s);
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
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

void RegisterButtonClass() { RegisterControlClass("button", ButtonProc); }

}  // namespace platform::user
