// Windows 3.x's behaviour on Win32: the functions and types that the saver calls where Win32
// differs from Windows 3.x. The saver sees them under their Windows 3.x names through
// include/windows.h; the rest of the Windows API it uses is Win32's own.
#pragma once

#include <windows.h>

#include <cstdint>

// Win32's macros of the same names, which map them to Win32's functions.
#undef MakeProcInstance
#undef FreeProcInstance
#undef GetPrivateProfileInt
#undef GetPrivateProfileString
#undef WritePrivateProfileString
#undef RegisterClass
#undef CreateWindowEx
#undef DialogBox
#undef SetWindowsHook
#undef DefHookProc
#undef WinHelp

namespace win16 {

// Windows 3.x's procedure types: an untyped procedure address, and a dialog procedure that
// returns a BOOL and a message hook that takes a 16-bit code and the message itself.
using FARPROC = void (*)();
using DLGPROC = BOOL(CALLBACK*)(HWND, UINT, WPARAM, LPARAM);
using HOOKPROC = LRESULT(CALLBACK*)(std::int16_t, WPARAM, LPMSG);

// What GetWindowWord gives for the instance and the parent: the whole handle, which a 16-bit
// word no longer holds, to be cast to the handle it is.
class WindowWord {
 public:
  explicit WindowWord(LONG_PTR value) : value_(value) {}
  explicit operator HINSTANCE() const { return reinterpret_cast<HINSTANCE>(value_); }
  explicit operator HWND() const { return reinterpret_cast<HWND>(value_); }

 private:
  LONG_PTR value_;
};

// A system metric, which under Windows 3.x is also a module handle (SM_PENWINDOWS).
class SystemMetric {
 public:
  explicit SystemMetric(int value) : value_(value) {}
  operator int() const { return value_; }
  explicit operator HINSTANCE() const {
    return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(value_));
  }

 private:
  int value_;
};

// KERNEL
FARPROC GetProcAddress(HINSTANCE hModule, LPCSTR lpszProcName);
FARPROC MakeProcInstance(FARPROC lpProc, HINSTANCE hInstance);
void FreeProcInstance(FARPROC lpProc);
// A bare file name stands for a file in the user's own folder, %APPDATA%\Quarbel.
UINT GetPrivateProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault, LPCSTR lpszFile);
int GetPrivateProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault,
                            LPSTR lpszReturnBuffer, int cbReturnBuffer, LPCSTR lpszFile);
BOOL WritePrivateProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszString,
                               LPCSTR lpszFile);

// USER
WindowWord GetWindowWord(HWND hwnd, int nOffset);
SystemMetric GetSystemMetrics(int nIndex);
HWND GetActiveWindow();
UINT SetTimer(HWND hwnd, UINT idTimer, UINT uTimeout, TIMERPROC tmprc);
ATOM RegisterClass(const WNDCLASSA* lpwc);
HWND CreateWindowEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                    int x, int y, int nWidth, int nHeight, HWND hwndParent, HMENU hmenu,
                    HINSTANCE hinst, void* lpvCreateParams);
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);
int DialogBox(HINSTANCE hinst, LPCSTR lpszDlgTemp, HWND hwndOwner, DLGPROC dlgprc);
FARPROC SetWindowsHook(int idHook, HOOKPROC hkprc);
BOOL UnhookWindowsHook(int idHook, HOOKPROC hkprc);
LRESULT DefHookProc(std::int16_t code, WPARAM wParam, LPMSG lParam, FARPROC* lplpfnNextHook);
BOOL WinHelp(HWND hwnd, LPCSTR lpszHelpFile, UINT fuCommand, ULONG_PTR dwData);

// GDI: a blit whose source is the DC of a window that is not shown yet reads the screen, as
// under Windows 3.x, where every window DC read the one screen.
BOOL BitBlt(HDC hdcDest, int nXDest, int nYDest, int nWidth, int nHeight, HDC hdcSrc, int nXSrc,
            int nYSrc, DWORD dwRop);
BOOL StretchBlt(HDC hdcDest, int nXOriginDest, int nYOriginDest, int nWidthDest, int nHeightDest,
                HDC hdcSrc, int nXOriginSrc, int nYOriginSrc, int nWidthSrc, int nHeightSrc,
                DWORD dwRop);

}  // namespace win16
