// USER's services that differ: window words, system metrics, the active window, the timer's
// resolution, the packing of dialog messages and the old message hooks.
#include <algorithm>

#include "start_state.h"
#include "win16.h"

namespace win16 {
namespace {

// The PC clock's tick, Windows 3.x's timer resolution.
constexpr UINT kTimerResolution = 55;

HWND ownerWindow;

HOOKPROC messageFilter;
HHOOK messageFilterHook;

// Win32 packs WM_COMMAND's notification code into wParam's high word and gives the control in
// lParam; Windows 3.x gave the id alone in wParam and the control and the code in lParam.
// WM_ACTIVATE likewise moved the minimized flag from lParam into wParam.
void Repack(UINT msg, WPARAM& wParam, LPARAM& lParam) {
  if (msg != WM_COMMAND && msg != WM_ACTIVATE) return;
  const WORD high = HIWORD(wParam);
  wParam = LOWORD(wParam);
  lParam = MAKELPARAM(LOWORD(static_cast<DWORD_PTR>(lParam)), high);
}

INT_PTR CALLBACK DialogThunk(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_INITDIALOG) {
    SetWindowLongPtrA(hDlg, DWLP_USER, lParam);
    lParam = 0;
  }
  const auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(hDlg, DWLP_USER));
  if (!proc) return FALSE;
  Repack(msg, wParam, lParam);
  return proc(hDlg, msg, wParam, lParam);
}

LRESULT CALLBACK MessageFilterThunk(int code, WPARAM wParam, LPARAM lParam) {
  return messageFilter(static_cast<std::int16_t>(code), wParam, reinterpret_cast<LPMSG>(lParam));
}

}  // namespace

void SetOwnerWindow(HWND owner) { ownerWindow = owner; }

WindowWord GetWindowWord(HWND hwnd, int nOffset) {
  return WindowWord(GetWindowLongPtrA(hwnd, nOffset));
}

SystemMetric GetSystemMetrics(int nIndex) { return SystemMetric(::GetSystemMetrics(nIndex)); }

HWND GetActiveWindow() {
  if (ownerWindow && IsWindow(ownerWindow)) return ownerWindow;
  return ::GetActiveWindow();
}

UINT SetTimer(HWND hwnd, UINT idTimer, UINT uTimeout, TIMERPROC tmprc) {
  return static_cast<UINT>(::SetTimer(hwnd, idTimer, std::max(uTimeout, kTimerResolution), tmprc));
}

int DialogBox(HINSTANCE hinst, LPCSTR lpszDlgTemp, HWND hwndOwner, DLGPROC dlgprc) {
  return static_cast<int>(DialogBoxParamA(hinst, lpszDlgTemp, hwndOwner, DialogThunk,
                                          reinterpret_cast<LPARAM>(dlgprc)));
}

// The saver keeps one message filter; Win32 gives it the thread's hook chain.
FARPROC SetWindowsHook(int idHook, HOOKPROC hkprc) {
  if (idHook != WH_MSGFILTER || messageFilterHook) return nullptr;
  messageFilter = hkprc;
  messageFilterHook =
      SetWindowsHookExA(WH_MSGFILTER, MessageFilterThunk, nullptr, GetCurrentThreadId());
  return nullptr;
}

BOOL UnhookWindowsHook(int idHook, HOOKPROC hkprc) {
  if (idHook != WH_MSGFILTER || hkprc != messageFilter || !messageFilterHook) return FALSE;
  const BOOL done = UnhookWindowsHookEx(messageFilterHook);
  messageFilterHook = nullptr;
  messageFilter = nullptr;
  return done;
}

LRESULT DefHookProc(std::int16_t code, WPARAM wParam, LPMSG lParam, FARPROC*) {
  return CallNextHookEx(messageFilterHook, code, wParam, reinterpret_cast<LPARAM>(lParam));
}

}  // namespace win16
