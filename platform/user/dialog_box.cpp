// Modal dialog boxes. The dialog manager is not there yet: no dialog can be made.
#include "windows.h"

int DialogBox(HINSTANCE, LPCSTR, HWND, DLGPROC) { return -1; }
void EndDialog(HWND, int) {}
LRESULT DefDlgProc(HWND hwndDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwndDlg, uMsg, wParam, lParam);
}
BOOL IsDialogMessage(HWND, LPMSG) { return FALSE; }
HWND GetNextDlgTabItem(HWND, HWND, BOOL) { return HWND(); }
HMENU GetSystemMenu(HWND, BOOL) { return HMENU(); }
BOOL EnableMenuItem(HMENU, UINT, UINT) { return -1; }
int MessageBox(HWND, LPCSTR, LPCSTR, UINT) { return 0; }
void MessageBeep(UINT) {}
BOOL WinHelp(HWND, LPCSTR, UINT, DWORD) { return FALSE; }
