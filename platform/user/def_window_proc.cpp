// What a window does with the messages its procedure leaves alone.
#include <algorithm>
#include <cstring>

#include "display/display.h"
#include "user/far_pointer.h"
#include "user/input.h"
#include "user/nonclient.h"
#include "user/window.h"

using namespace platform;
using namespace platform::user;

// Answers a message by its number, using the window's entry in the WindowTable for its class, text
// and active state. System keys and clicks on the system menu box become WM_SYSCOMMAND messages; a
// window procedure that passes those on brings them back here, where SystemCommand carries them
// out. An unknown window and a message without a case both give 0.
LRESULT DefWindowProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  WindowTable& table = WindowTable::Get();
  Window* w = table.Find(hwnd);
  if (w == nullptr) return 0;
  switch (uMsg) {
    case WM_NCCREATE:
      // FALSE would make the creation of the window fail.
      return TRUE;

    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;

    case WM_PAINT: {
      PAINTSTRUCT ps;
      // The empty pair validates the update region; without it the window would go on being asked
      // to paint.
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }

    case WM_ERASEBKGND: {
      // 0 reports that the background has not been erased, as the class has no brush for it.
      if (!w->cls || !w->cls->background) return 0;
      RECT rc;
      GetClientRect(hwnd, &rc);
      FillRect(HDC(wParam), &rc, w->cls->background);
      return 1;
    }

    case WM_NCPAINT:
      DrawFrame(hwnd);
      return 0;

    case WM_NCACTIVATE:
      w->active = wParam != 0;
      DrawFrame(hwnd);
      return TRUE;

    case WM_ACTIVATE:
      if (wParam != WA_INACTIVE) SetFocus(hwnd);
      return 0;

    case WM_NCHITTEST:
      // Screen coordinates are signed 16-bit halves: 0xFFF6 is -10, a point left of or above the
      // screen's origin.
      return HitTest(hwnd, static_cast<std::int16_t>(LOWORD(static_cast<DWORD>(lParam))),
                     static_cast<std::int16_t>(HIWORD(static_cast<DWORD>(lParam))));

    case WM_SETCURSOR:
      if (LOWORD(static_cast<DWORD>(lParam)) == HTCLIENT && w->cls && w->cls->cursor) {
        SetCursor(w->cls->cursor);
        return TRUE;
      }
      return FALSE;

    case WM_MOUSEACTIVATE:
      return 1;

    case WM_SETTEXT: {
      const char* text = static_cast<const char*>(FarPointer::Resolve(lParam));
      // A null pointer must not reach the string assignment, so it counts as empty text.
      w->text = text != nullptr ? text : "";
      w->frameDirty = true;
      TellDisplay(*w);
      return TRUE;
    }

    case WM_GETTEXT: {
      char* buffer = static_cast<char*>(FarPointer::Resolve(lParam));
      if (buffer == nullptr || wParam == 0) return 0;
      // wParam is the buffer's size with the terminating zero: for "Notepad" and a size of 5, four
      // characters are copied and 4 is returned. The test for 0 above keeps the subtraction from
      // wrapping round.
      size_t n = std::min<size_t>(w->text.size(), wParam - 1u);
      std::memcpy(buffer, w->text.data(), n);
      buffer[n] = 0;
      return static_cast<LRESULT>(n);
    }

    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(w->text.size());

    // The system's keys, for whichever window has the focus: the commands go to its top-level
    // window. Alt+F4 closes it, Alt+Tab and Alt+Esc switch to the next window (with Shift the
    // previous one), Ctrl+Esc asks for the task list, Alt+Space and Alt+- open the system menu.
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE && KeyHeld(VK_CONTROL)) {
        PostMessage(TopLevelOf(hwnd), WM_SYSCOMMAND, SC_TASKLIST, 0);
      }
      return 0;

    case WM_SYSKEYDOWN:
      // This is bit 29 of lParam, set while Alt is down. Without Alt the key is no system command.
      if ((HIWORD(static_cast<DWORD>(lParam)) & 0x2000) == 0) return 0;
      if (wParam == VK_F4) {
        PostMessage(TopLevelOf(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
      } else if (wParam == VK_TAB || wParam == VK_ESCAPE) {
        PostMessage(TopLevelOf(hwnd), WM_SYSCOMMAND,
                    KeyHeld(VK_SHIFT) ? SC_PREVWINDOW : SC_NEXTWINDOW, 0);
      }
      return 0;

    case WM_SYSCHAR:
      if (wParam == ' ' || wParam == '-') {
        SendMessage(TopLevelOf(hwnd), WM_SYSCOMMAND, SC_KEYMENU, wParam);
      } else {
        MessageBeep(0);
      }
      return 0;

    case WM_SYSCOMMAND:
      return SystemCommand(hwnd, wParam, lParam);

    case WM_NCLBUTTONDOWN:
      if (wParam == HTCAPTION) BeginCaptionDrag(hwnd, lParam);
      if (wParam == HTSYSMENU) SendMessage(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU, lParam);
      return 0;
  }
  return 0;
}
