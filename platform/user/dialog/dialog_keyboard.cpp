// The dialog manager's keyboard: Tab and Shift+Tab through the tab stops, the arrow keys within a
// group, Enter for the default push button, Esc for Cancel, and the mnemonics (the letters marked
// with & in the controls' texts).
#include <string_view>

#include "base/code_page_1252.h"
#include "gdi/mnemonic.h"
#include "user/controls.h"
#include "user/dialog/dialog_manager.h"
#include "user/dialog/dialog_state.h"
#include "user/input.h"
#include "user/window.h"

namespace platform::user {
namespace {

const std::vector<HWND>* ControlsOf(HWND dialog) {
  Window* w = WindowTable::Get().Find(dialog);
  return w != nullptr ? &w->children : nullptr;
}

// The control of the dialog that is or holds the window.
HWND ControlHolding(HWND dialog, HWND hwnd) {
  Window* w = WindowTable::Get().FindUp(
      hwnd, [&](const Window& up) { return up.Child() && up.parent == dialog; });
  return w != nullptr ? w->hwnd : HWND();
}

bool Usable(HWND control) { return IsWindowVisible(control) && IsWindowEnabled(control); }

LRESULT CodeOf(HWND control) { return SendMessage(control, WM_GETDLGCODE, 0, 0); }

// The index of `from` among the controls, or -1 before the first.
int IndexOf(const std::vector<HWND>& controls, HWND from) {
  for (size_t i = 0; i < controls.size(); ++i) {
    if (controls[i] == from) return static_cast<int>(i);
  }
  return -1;
}

// The next (or previous) control of the group that holds `from` and can take the focus; a group
// runs from a WS_GROUP control to the one before the next.
HWND NextInGroup(HWND dialog, HWND from, bool previous) {
  const std::vector<HWND>* controls = ControlsOf(dialog);
  int index = controls != nullptr ? IndexOf(*controls, from) : -1;
  if (index < 0) return HWND();
  auto starts = [&](int i) {
    return i == 0 || (GetWindowLong((*controls)[i], GWL_STYLE) & WS_GROUP) != 0;
  };
  int first = index;
  while (!starts(first)) --first;
  int end = index + 1;
  while (end < static_cast<int>(controls->size()) && !starts(end)) ++end;
  int count = end - first;
  for (int step = 1; step < count; ++step) {
    int i = first + ((index - first + (previous ? count - step : step)) % count);
    HWND c = (*controls)[i];
    if (Usable(c) && (CodeOf(c) & DLGC_STATIC) == 0) return c;
  }
  return HWND();
}

void UseMnemonic(HWND dialog, HWND control, LRESULT code) {
  if ((code & DLGC_STATIC) != 0) {
    // A label hands the focus on to the tab stop after it.
    HWND next = GetNextDlgTabItem(dialog, control, FALSE);
    if (next && next != control) FocusDialogControl(dialog, next);
    return;
  }
  if ((code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) == 0) {
    FocusDialogControl(dialog, control);
  }
  if ((code & DLGC_BUTTON) != 0) SendMessage(control, BM_CLICK, 0, 0);
}

// Looks for the control whose mnemonic is `ch`, from the one after the focus round to it, and
// uses it. Disabled and hidden controls do not count, nor do edit fields, whose text is not a
// label.
bool Mnemonic(HWND dialog, HWND from, unsigned char ch) {
  const std::vector<HWND>* found = ControlsOf(dialog);
  if (found == nullptr || found->empty() || ch == ' ') return false;
  const std::vector<HWND> controls = *found;
  const unsigned char wanted = cp1252::ToUpper(ch);
  const int n = static_cast<int>(controls.size());
  const int start = IndexOf(controls, ControlHolding(dialog, from));
  for (int step = 1; step <= n; ++step) {
    HWND c = controls[(start + step + n) % n];
    if (!Usable(c)) continue;
    LRESULT code = CodeOf(c);
    if ((code & DLGC_HASSETSEL) != 0) continue;
    if ((code & DLGC_STATIC) != 0 && (GetWindowLong(c, GWL_STYLE) & SS_NOPREFIX) != 0) continue;
    Window* w = WindowTable::Get().Find(c);
    unsigned char mark = w != nullptr ? gdi::MnemonicOf(w->text) : 0;
    if (mark != 0 && cp1252::ToUpper(mark) == wanted) {
      UseMnemonic(dialog, c, code);
      return true;
    }
  }
  return false;
}

// Enter: the focused push button, else the default one (nothing while it is disabled), else
// IDOK.
void PressDefault(HWND dialog) {
  HWND focus = ControlHolding(dialog, GetFocus());
  WORD id = IDOK;
  HWND button;
  if (focus && (CodeOf(focus) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0) {
    button = focus;
    id = static_cast<WORD>(GetDlgCtrlID(focus));
  } else {
    DWORD def = static_cast<DWORD>(SendMessage(dialog, DM_GETDEFID, 0, 0));
    if (HIWORD(def) == DC_HASDEFID) id = LOWORD(def);
    button = GetDlgItem(dialog, id);
    if (button && !IsWindowEnabled(button)) return;
  }
  SendMessage(dialog, WM_COMMAND, id, MAKELONG(button.value, BN_CLICKED));
}

// Esc: IDCANCEL, unless the dialog has a Cancel button and it is disabled.
void PressCancel(HWND dialog) {
  HWND cancel = GetDlgItem(dialog, IDCANCEL);
  if (cancel && !IsWindowEnabled(cancel)) return;
  SendMessage(dialog, WM_COMMAND, IDCANCEL, MAKELONG(cancel.value, BN_CLICKED));
}

bool KeyDown(HWND dialog, const MSG& msg) {
  LRESULT code = CodeOf(msg.hwnd);
  if ((code & DLGC_WANTALLKEYS) != 0) return false;
  switch (msg.wParam) {
    case VK_TAB: {
      if ((code & DLGC_WANTTAB) != 0) return false;
      HWND from = ControlHolding(dialog, msg.hwnd);
      HWND next = GetNextDlgTabItem(dialog, from, KeyHeld(VK_SHIFT));
      if (next) FocusDialogControl(dialog, next);
      return true;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
      if ((code & DLGC_WANTARROWS) != 0) return false;
      bool previous = msg.wParam == VK_LEFT || msg.wParam == VK_UP;
      HWND next = NextInGroup(dialog, ControlHolding(dialog, msg.hwnd), previous);
      if (next) FocusDialogControl(dialog, next);
      return true;
    }
    case VK_RETURN:
      PressDefault(dialog);
      return true;
    case VK_ESCAPE:
    case VK_CANCEL:
      // Ctrl+Esc is the task list's, not the dialog's.
      if (KeyHeld(VK_CONTROL)) return false;
      PressCancel(dialog);
      return true;
  }
  return false;
}

// The dialog manager's handling of a key or character message for one of the dialog's windows:
// true when it used the message.
bool DialogKey(HWND dialog, const MSG& msg) {
  switch (msg.message) {
    case WM_KEYDOWN:
      return KeyDown(dialog, msg);
    case WM_CHAR:
      if ((CodeOf(msg.hwnd) & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) != 0) return false;
      return Mnemonic(dialog, msg.hwnd, static_cast<unsigned char>(msg.wParam));
    case WM_SYSCHAR:
      return Mnemonic(dialog, msg.hwnd, static_cast<unsigned char>(msg.wParam));
  }
  return false;
}

}  // namespace
}  // namespace platform::user

using namespace platform::user;

HWND GetNextDlgTabItem(HWND hwndDlg, HWND hwndCtrl, BOOL fPrevious) {
  const std::vector<HWND>* found = ControlsOf(hwndDlg);
  if (found == nullptr || found->empty()) return HWND();
  const std::vector<HWND>& controls = *found;
  const int n = static_cast<int>(controls.size());
  int start = IndexOf(controls, hwndCtrl);
  if (start < 0) start = fPrevious ? 0 : n - 1;
  for (int step = 1; step <= n; ++step) {
    HWND c = controls[(start + (fPrevious ? n - step : step)) % n];
    if ((GetWindowLong(c, GWL_STYLE) & WS_TABSTOP) != 0 && Usable(c)) return c;
  }
  return hwndCtrl;
}

// Keyboard messages for the dialog's windows get the dialog manager's handling; the dialog's
// other messages are translated and dispatched here. Messages for other windows are not the
// dialog's.
BOOL IsDialogMessage(HWND hwndDlg, LPMSG lpmsg) {
  if (!hwndDlg || lpmsg == nullptr || !IsWithin(lpmsg->hwnd, hwndDlg)) return FALSE;
  if (DialogKey(hwndDlg, *lpmsg)) return TRUE;
  TranslateMessage(lpmsg);
  DispatchMessage(lpmsg);
  return TRUE;
}
