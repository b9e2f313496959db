// The saver's window on Win32: its messages in Windows 3.x's packing, its first look at the
// screen, and in a preview, the same window as a child of the preview's window, drawing the walk
// at the screen's size into memory that the window shows scaled down.
#include <map>

#include "start_state.h"
#include "win16.h"

namespace win16 {
namespace {

// The saver's own procedure of each class it registers.
std::map<ATOM, WNDPROC> procedures;

HWND previewParent;

struct Preview {
  HWND window = nullptr;
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ oldBitmap = nullptr;
  int width = 0;
  int height = 0;
};
Preview preview;

bool InPreview(HWND hwnd) { return hwnd && hwnd == preview.window; }

// What the walk's memory holds, scaled into the preview's window.
void ShowPreview(HDC target) {
  if (!preview.dc) return;
  RECT client;
  GetClientRect(preview.window, &client);
  SetStretchBltMode(target, HALFTONE);
  SetBrushOrgEx(target, 0, 0, nullptr);
  ::StretchBlt(target, 0, 0, client.right, client.bottom, preview.dc, 0, 0, preview.width,
               preview.height, SRCCOPY);
}

// A preview takes no input: the settings' dialog around it has the keyboard and the mouse.
bool PreviewIgnores(UINT msg) {
  switch (msg) {
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
    case WM_NCACTIVATE:
    case WM_SETCURSOR:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      return true;
  }
  return false;
}

LRESULT CALLBACK WindowThunk(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  const auto found = procedures.find(static_cast<ATOM>(GetClassWord(hwnd, GCW_ATOM)));
  if (found == procedures.end()) return DefWindowProcA(hwnd, msg, wParam, lParam);
  if (msg == WM_NCCREATE && previewParent && GetParent(hwnd) == previewParent) {
    preview.window = hwnd;
  }
  if (InPreview(hwnd)) {
    if (PreviewIgnores(msg)) return DefWindowProcA(hwnd, msg, wParam, lParam);
    if (msg == WM_PAINT) {
      PAINTSTRUCT paint;
      ShowPreview(BeginPaint(hwnd, &paint));
      EndPaint(hwnd, &paint);
      return 0;
    }
    // The preview ends with its window, even where that window's end does not reach it.
    if (msg == WM_TIMER && !IsWindow(previewParent)) {
      DestroyWindow(hwnd);
      return 0;
    }
  }
  WPARAM w = wParam;
  LPARAM l = lParam;
  if (msg == WM_ACTIVATE) {
    const WORD minimized = HIWORD(w);
    w = LOWORD(w);
    l = MAKELPARAM(LOWORD(static_cast<DWORD_PTR>(l)), minimized);
  }
  const LRESULT result = found->second(hwnd, msg, w, l);
  if (InPreview(hwnd) && (msg == WM_CREATE || msg == WM_TIMER)) {
    HDC target = ::GetDC(hwnd);
    ShowPreview(target);
    ::ReleaseDC(hwnd, target);
  }
  if (msg == WM_NCDESTROY && InPreview(hwnd)) preview.window = nullptr;
  return result;
}

// The screen as a blit source in place of the DC of a window that is not on it yet: Win32 gives
// such a window a surface of its own, Windows 3.x read the screen.
struct Source {
  HDC dc;
  int x;
  int y;
  bool screen;
};

Source SourceOf(HDC hdcSrc, int x, int y) {
  const HWND window = hdcSrc ? WindowFromDC(hdcSrc) : nullptr;
  if (!window || IsWindowVisible(window)) return {hdcSrc, x, y, false};
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  return {::GetDC(nullptr), x + origin.x, y + origin.y, true};
}

void Release(const Source& source) {
  if (source.screen) ::ReleaseDC(nullptr, source.dc);
}

}  // namespace

void SetPreviewParent(HWND parent) { previewParent = parent; }

HWND PreviewParent() { return previewParent; }

ATOM RegisterClass(const WNDCLASSA* lpwc) {
  WNDCLASSA wc = *lpwc;
  wc.lpfnWndProc = WindowThunk;
  const ATOM atom = RegisterClassA(&wc);
  if (atom) procedures[atom] = lpwc->lpfnWndProc;
  return atom;
}

HWND CreateWindowEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                    int x, int y, int nWidth, int nHeight, HWND hwndParent, HMENU hmenu,
                    HINSTANCE hinst, void* lpvCreateParams) {
  if (previewParent && !hwndParent) {
    RECT client;
    GetClientRect(previewParent, &client);
    return CreateWindowExA(0, lpszClassName, lpszWindowName, WS_CHILD | WS_VISIBLE, 0, 0,
                           client.right, client.bottom, previewParent, nullptr, hinst,
                           lpvCreateParams);
  }
  return CreateWindowExA(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, nWidth, nHeight,
                         hwndParent, hmenu, hinst, lpvCreateParams);
}

// In a preview, the window's DC is memory of the screen's size that starts as the screen's
// picture, so that the walk runs as it would on the screen.
HDC GetDC(HWND hwnd) {
  if (!InPreview(hwnd) || preview.dc) return ::GetDC(hwnd);
  HDC screen = ::GetDC(nullptr);
  preview.width = ::GetSystemMetrics(SM_CXSCREEN);
  preview.height = ::GetSystemMetrics(SM_CYSCREEN);
  preview.dc = CreateCompatibleDC(screen);
  preview.bitmap = CreateCompatibleBitmap(screen, preview.width, preview.height);
  if (!preview.dc || !preview.bitmap) {
    if (preview.bitmap) DeleteObject(preview.bitmap);
    if (preview.dc) DeleteDC(preview.dc);
    preview.dc = nullptr;
    preview.bitmap = nullptr;
    ::ReleaseDC(nullptr, screen);
    return nullptr;
  }
  preview.oldBitmap = SelectObject(preview.dc, preview.bitmap);
  ::BitBlt(preview.dc, 0, 0, preview.width, preview.height, screen, 0, 0, SRCCOPY);
  ::ReleaseDC(nullptr, screen);
  return preview.dc;
}

int ReleaseDC(HWND hwnd, HDC hdc) {
  if (!hdc || hdc != preview.dc) return ::ReleaseDC(hwnd, hdc);
  SelectObject(preview.dc, preview.oldBitmap);
  DeleteObject(preview.bitmap);
  DeleteDC(preview.dc);
  preview.dc = nullptr;
  preview.bitmap = nullptr;
  return 1;
}

BOOL BitBlt(HDC hdcDest, int nXDest, int nYDest, int nWidth, int nHeight, HDC hdcSrc, int nXSrc,
            int nYSrc, DWORD dwRop) {
  const Source source = SourceOf(hdcSrc, nXSrc, nYSrc);
  const BOOL done =
      ::BitBlt(hdcDest, nXDest, nYDest, nWidth, nHeight, source.dc, source.x, source.y, dwRop);
  Release(source);
  return done;
}

BOOL StretchBlt(HDC hdcDest, int nXOriginDest, int nYOriginDest, int nWidthDest, int nHeightDest,
                HDC hdcSrc, int nXOriginSrc, int nYOriginSrc, int nWidthSrc, int nHeightSrc,
                DWORD dwRop) {
  const Source source = SourceOf(hdcSrc, nXOriginSrc, nYOriginSrc);
  const BOOL done = ::StretchBlt(hdcDest, nXOriginDest, nYOriginDest, nWidthDest, nHeightDest,
                                 source.dc, source.x, source.y, nWidthSrc, nHeightSrc, dwRop);
  Release(source);
  return done;
}

}  // namespace win16
