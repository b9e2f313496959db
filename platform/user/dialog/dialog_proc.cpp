// The window procedure of dialogs: the dialog procedure first, then what the dialog manager does
// with what it leaves alone: the focus across activation, the default push button, the Cancel
// command for Close, moving the focus on request.
#include "user/classic_style.h"
#include "user/controls.h"
#include "user/dialog/dialog_manager.h"
#include "user/dialog/dialog_state.h"
#include "user/window.h"

namespace platform::user {
namespace {

// Room for DWL_MSGRESULT, DWL_DLGPROC and DWL_USER, as Windows gives every dialog.
constexpr int kDialogExtraBytes = 30;

bool IsPushButton(HWND hwnd) {
  return (SendMessage(hwnd, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) !=
         0;
}

// The heavier border shows on the focused push button, else on the default one.
void MarkDefaultButton(HWND dialog, const DialogState& state, HWND focus) {
  HWND marked;
  if (focus && GetParent(focus) == dialog && IsPushButton(focus)) {
    marked = focus;
  } else if (HWND def = state.defaultId ? GetDlgItem(dialog, state.defaultId) : HWND();
             def && IsPushButton(def)) {
    marked = def;
  }
  Window* w = WindowTable::Get().Find(dialog);
  if (w == nullptr) return;
  std::vector<HWND> children = w->children;
  for (HWND c : children) {
    LRESULT code = SendMessage(c, WM_GETDLGCODE, 0, 0);
    if (c == marked && (code & DLGC_UNDEFPUSHBUTTON) != 0) {
      SendMessage(c, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    } else if (c != marked && (code & DLGC_DEFPUSHBUTTON) != 0) {
      SendMessage(c, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    }
  }
}

bool CanTakeFocus(HWND control, HWND dialog) {
  return control && IsWindow(control) && control != dialog && IsWithin(control, dialog) &&
         IsWindowVisible(control) && IsWindowEnabled(control);
}

// Back to the control that had the focus when the dialog was deactivated, or to the first tab
// stop.
void RestoreFocus(HWND dialog, DialogState& state) {
  if (CanTakeFocus(state.savedFocus, dialog)) {
    SetFocus(state.savedFocus);
  } else if (HWND first = GetNextDlgTabItem(dialog, HWND(), FALSE)) {
    FocusDialogControl(dialog, first);
  } else if (GetFocus() != dialog) {
    SetFocus(dialog);
  }
}

void SaveFocus(HWND dialog, DialogState& state) {
  HWND focus = GetFocus();
  if (focus && focus != dialog && IsWithin(focus, dialog)) state.savedFocus = focus;
}

void FillBackground(HWND dialog, HDC hdc) {
  RECT rc;
  GetClientRect(dialog, &rc);
  FillSolid(hdc, Rect{rc.left, rc.top, rc.right, rc.bottom}, GetSysColor(COLOR_WINDOW));
}

LRESULT DefaultHandling(HWND dialog, DialogState& state, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ERASEBKGND:
      FillBackground(dialog, HDC(wParam));
      return 1;

    case WM_ACTIVATE:
      if (wParam == WA_INACTIVE) {
        SaveFocus(dialog, state);
      } else {
        RestoreFocus(dialog, state);
      }
      return 0;

    case WM_SHOWWINDOW:
      if (!wParam) SaveFocus(dialog, state);
      return 0;

    case WM_SETFOCUS:
      RestoreFocus(dialog, state);
      return 0;

    case WM_CLOSE: {
      HWND cancel = GetDlgItem(dialog, IDCANCEL);
      if (!cancel || IsWindowEnabled(cancel)) {
        SendMessage(dialog, WM_COMMAND, IDCANCEL, MAKELONG(cancel.value, BN_CLICKED));
      }
      return 0;
    }

    case WM_NEXTDLGCTL: {
      HWND target;
      if (LOWORD(static_cast<DWORD>(lParam)) != 0) {
        target = HWND(wParam);
      } else {
        HWND focus = GetFocus();
        if (!IsWithin(focus, dialog) || focus == dialog) focus = HWND();
        target = GetNextDlgTabItem(dialog, focus, wParam != 0);
      }
      if (target) FocusDialogControl(dialog, target);
      return 0;
    }

    case DM_GETDEFID:
      return state.defaultId ? MAKELONG(state.defaultId, DC_HASDEFID) : 0;

    case DM_SETDEFID:
      state.defaultId = wParam;
      MarkDefaultButton(dialog, state, GetFocus());
      return TRUE;

    case WM_GETFONT:
      return state.font.font.value;
  }
  return DefWindowProc(dialog, msg, wParam, lParam);
}

}  // namespace

void FocusDialogControl(HWND, HWND control) {
  if ((SendMessage(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) != 0) {
    SendMessage(control, EM_SETSEL, 0, MAKELONG(0, 0x7FFF));
  }
  SetFocus(control);
}

void DialogControlFocused(HWND control) {
  HWND dialog = GetParent(control);
  if (DialogState* state = FindDialogState(dialog)) MarkDefaultButton(dialog, *state, control);
}

void RegisterDialogClass() {
  WNDCLASS wc{};
  wc.style = CS_SAVEBITS;
  wc.lpfnWndProc = DefDlgProc;
  wc.cbWndExtra = kDialogExtraBytes;
  wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
  wc.lpszClassName = kDialogClass;
  RegisterClass(&wc);
}

}  // namespace platform::user

using namespace platform::user;

// The window procedure of every dialog. TRUE from the dialog procedure means it handled the
// message: the result is then the one it left in DWL_MSGRESULT, but for the messages whose
// result is the BOOL itself.
LRESULT DefDlgProc(HWND hwndDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  DialogState* state = FindDialogState(hwndDlg);
  if (state == nullptr) return DefWindowProc(hwndDlg, uMsg, wParam, lParam);
  if (state->proc != nullptr) {
    BOOL handled = state->proc(hwndDlg, uMsg, wParam, lParam);
    if (uMsg == WM_NCDESTROY) return DefWindowProc(hwndDlg, uMsg, wParam, lParam);
    if (handled) {
      if (uMsg == WM_INITDIALOG || uMsg == WM_CTLCOLOR) return handled;
      return GetWindowLong(hwndDlg, DWL_MSGRESULT);
    }
    if ((state = FindDialogState(hwndDlg)) == nullptr) return 0;
  }
  return DefaultHandling(hwndDlg, *state, uMsg, wParam, lParam);
}
