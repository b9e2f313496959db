// Reaching a dialog's controls by their ids.
#include "user/window.h"

using namespace platform::user;

// Finds a control among the dialog's direct children; the text, message and button functions build
// on that search. The first match wins, and without one they pass a null handle on. Ids are
// compared as 16-bit values, so -1 is looked for as 0xFFFF.
HWND GetDlgItem(HWND hwndDlg, int idControl) {
  Window* dlg = WindowTable::Get().Find(hwndDlg);
  if (dlg == nullptr) return HWND();
  for (HWND c : dlg->children) {
    Window* w = WindowTable::Get().Find(c);
    if (w != nullptr && w->id == static_cast<WORD>(idControl)) return c;
  }
  return HWND();
}

// Sign extension brings an id of 0xFFFF back as -1.
int GetDlgCtrlID(HWND hwnd) { return static_cast<std::int16_t>(GetWindowWord(hwnd, GWW_ID)); }

int GetDlgItemText(HWND hwndDlg, int idControl, LPSTR lpsz, int cbMax) {
  // Leaves an empty string in the buffer should GetWindowText write nothing.
  if (lpsz != nullptr && cbMax > 0) lpsz[0] = 0;
  return GetWindowText(GetDlgItem(hwndDlg, idControl), lpsz, cbMax);
}

void SetDlgItemText(HWND hwndDlg, int idControl, LPCSTR lpsz) {
  SetWindowText(GetDlgItem(hwndDlg, idControl), lpsz);
}

LRESULT SendDlgItemMessage(HWND hwndDlg, int idDlgItem, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  return SendMessage(GetDlgItem(hwndDlg, idDlgItem), uMsg, wParam, lParam);
}

UINT IsDlgButtonChecked(HWND hwndDlg, int idButton) {
  return static_cast<UINT>(SendDlgItemMessage(hwndDlg, idButton, BM_GETCHECK, 0, 0));
}

void CheckDlgButton(HWND hwndDlg, int idButton, UINT uCheck) {
  SendDlgItemMessage(hwndDlg, idButton, BM_SETCHECK, uCheck, 0);
}
