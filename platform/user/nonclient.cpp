#include "user/nonclient.h"

#include <optional>

#include "user/classic_style.h"
#include "user/system_menu.h"
#include "user/window.h"

namespace platform::user {
namespace {

constexpr int kKeyboardMoveStep = 8;  // pixels per arrow key

bool IsInputMessage(UINT message) {
  return (message >= WM_KEYDOWN && message <= WM_SYSCHAR) ||
         (message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK) ||
         (message >= WM_NCMOUSEMOVE && message <= WM_NCMOUSEMOVE + 9);
}

// Moves the window until the move ends: dragged by the mouse from `dragFrom` until its button
// comes up, or, without it, by the arrow keys until Enter or a click. Esc puts the window back
// where it was. Other input is swallowed meanwhile; the other messages are dispatched.
void TrackMove(HWND hwnd, std::optional<POINT> dragFrom) {
  WindowTable& table = WindowTable::Get();
  Window* w = table.Find(hwnd);
  if (w == nullptr || w->Child()) return;
  const Rect origin = w->rect;
  auto moveTo = [&](int left, int top) {
    if (table.Find(hwnd) != nullptr) {
      MoveWindow(hwnd, left, top, origin.Width(), origin.Height(), TRUE);
    }
  };
  if (dragFrom) SetCapture(hwnd);
  MSG msg;
  while (GetMessage(&msg, HWND(), 0, 0)) {
    if (table.Find(hwnd) == nullptr) break;
    if (dragFrom && (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP)) {
      moveTo(origin.left + msg.pt.x - dragFrom->x, origin.top + msg.pt.y - dragFrom->y);
      if (msg.message == WM_LBUTTONUP) break;
      continue;
    }
    // A button let go before the drag began (the whole click came at once) ends it at once.
    if (dragFrom && msg.message == WM_NCLBUTTONUP) break;
    if (!dragFrom && (msg.message == WM_LBUTTONDOWN || msg.message == WM_NCLBUTTONDOWN)) break;
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
      moveTo(origin.left, origin.top);
      break;
    }
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN) break;
    if (msg.message == WM_KEYDOWN && !dragFrom) {
      const int dx = msg.wParam == VK_LEFT ? -1 : msg.wParam == VK_RIGHT ? 1 : 0;
      const int dy = msg.wParam == VK_UP ? -1 : msg.wParam == VK_DOWN ? 1 : 0;
      const Rect now = table.Find(hwnd)->rect;
      if (dx != 0 || dy != 0) {
        moveTo(now.left + dx * kKeyboardMoveStep, now.top + dy * kKeyboardMoveStep);
      }
      continue;
    }
    if (!IsInputMessage(msg.message)) DispatchMessage(&msg);
  }
  if (msg.message == WM_QUIT) PostQuitMessage(msg.wParam);
  if (dragFrom) ReleaseCapture();
}

}  // namespace

// Windows 3.1's frames: a modal dialog frame is a band of the caption's colour between two black
// lines; a sizing frame the same with the border colour; a plain border one black line.
void DrawFrame(HWND hwnd) {
  WindowTable& table = WindowTable::Get();
  Window* w = table.Find(hwnd);
  if (w == nullptr || !w->Visible()) return;
  FrameMetrics f = FrameOf(w->style, w->exStyle);
  if (f.border == 0 && f.caption == 0) return;
  const int width = w->rect.Width();
  HDC hdc = WindowFrameDC(hwnd);
  const int band = (w->style & WS_THICKFRAME) != 0
                       ? (w->active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER)
                       : (w->active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
  DrawWindowBorder(hdc, Rect{0, 0, width, w->rect.Height()}, f.border, GetSysColor(band));
  if (f.caption > 0) {
    DrawCaption(hdc, Rect{f.border, f.border, width - f.border, f.border + f.caption},
                w->text.c_str(), w->active, (w->style & WS_SYSMENU) != 0);
  }
  ReleaseDC(hwnd, hdc);
}

LRESULT HitTest(HWND hwnd, int x, int y) {
  WindowTable& table = WindowTable::Get();
  Window* w = table.Find(hwnd);
  if (w == nullptr || !w->rect.Contains(x, y)) return HTNOWHERE;
  Rect client = table.ClientRect(*w);
  if (client.Contains(x, y)) return HTCLIENT;
  FrameMetrics f = FrameOf(w->style, w->exStyle);
  if (f.caption > 0 && y >= w->rect.top + f.border && y < client.top) {
    if ((w->style & WS_SYSMENU) != 0 && x < w->rect.left + f.border + f.caption) return HTSYSMENU;
    return HTCAPTION;
  }
  return HTBORDER;
}

// There is no other program to switch to and no task list: SC_NEXTWINDOW, SC_PREVWINDOW and
// SC_TASKLIST do nothing.
LRESULT SystemCommand(HWND hwnd, WPARAM command, LPARAM) {
  switch (command & 0xFFF0) {
    case SC_CLOSE:
      // Greyed on the system menu, Close is not given by its shortcut either.
      if (SystemCommandEnabled(hwnd, SC_CLOSE)) SendMessage(hwnd, WM_CLOSE, 0, 0);
      break;
    case SC_MOVE:
      TrackMove(hwnd, std::nullopt);
      break;
    case SC_KEYMENU:
    case SC_MOUSEMENU:
      if ((GetWindowLong(hwnd, GWL_STYLE) & WS_SYSMENU) != 0) {
        TrackSystemMenu(hwnd, (command & 0xFFF0) == SC_KEYMENU);
      }
      break;
  }
  return 0;
}

void BeginCaptionDrag(HWND hwnd, LPARAM screenPos) {
  POINT from{static_cast<std::int16_t>(LOWORD(static_cast<DWORD>(screenPos))),
             static_cast<std::int16_t>(HIWORD(static_cast<DWORD>(screenPos)))};
  TrackMove(hwnd, from);
}

}  // namespace platform::user
