#include "user/nonclient.h"

#include <optional>

#include "user/system_menu.h"
#include "user/window.h"

namespace platform::user {
namespace {

void Fill(HDC hdc, int l, int t, int r, int b, COLORREF c) {
  if (r <= l || b <= t) return;
  HBRUSH brush = CreateSolidBrush(c);
  RECT rc;
  SetRect(&rc, l, t, r, b);
  FillRect(hdc, &rc, brush);
  DeleteObject(brush);
}

// A ring `width` pixels wide just inside the rectangle.
void Ring(HDC hdc, int l, int t, int r, int b, int width, COLORREF c) {
  Fill(hdc, l, t, r, t + width, c);
  Fill(hdc, l, b - width, r, b, c);
  Fill(hdc, l, t + width, l + width, b - width, c);
  Fill(hdc, r - width, t + width, r, b - width, c);
}

// The system-menu box at the caption's left: a grey square, a black line at its right, and in
// it the bar of the space key that opens the menu, white with a black edge and a grey shadow.
void DrawSystemMenuBox(HDC hdc, int left, int top, int size) {
  const COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
  Fill(hdc, left, top, left + size - 1, top + size - 1, GetSysColor(COLOR_BTNFACE));
  Fill(hdc, left + size - 1, top, left + size, top + size - 1, frame);
  const int barLeft = left + 3;
  const int barRight = left + size - 5;
  const int barTop = top + (size - 1) / 2 - 2;
  Fill(hdc, barLeft + 1, barTop + 1, barRight + 1, barTop + 5, GetSysColor(COLOR_BTNSHADOW));
  Fill(hdc, barLeft, barTop, barRight, barTop + 4, frame);
  Fill(hdc, barLeft + 1, barTop + 1, barRight - 1, barTop + 3, GetSysColor(COLOR_BTNHIGHLIGHT));
}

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
// lines; a sizing frame the same with the border colour; a plain border one black line. The
// caption is the caption colour with a black line below it, its text centred in the system font.
void DrawFrame(HWND hwnd) {
  WindowTable& table = WindowTable::Get();
  Window* w = table.Find(hwnd);
  if (w == nullptr || !w->Visible()) return;
  FrameMetrics f = FrameOf(w->style, w->exStyle);
  if (f.border == 0 && f.caption == 0) return;
  const int width = w->rect.Width();
  const int height = w->rect.Height();
  const COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
  HDC hdc = WindowFrameDC(hwnd);
  if (f.border > 1) {
    int bandColour = (w->style & WS_THICKFRAME) != 0
                         ? (w->active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER)
                         : (w->active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    Ring(hdc, 0, 0, width, height, 1, frame);
    Ring(hdc, 1, 1, width - 1, height - 1, f.border - 2, GetSysColor(bandColour));
    Ring(hdc, f.border - 1, f.border - 1, width - f.border + 1, height - f.border + 1, 1, frame);
  } else if (f.border == 1) {
    Ring(hdc, 0, 0, width, height, 1, frame);
  }
  if (f.caption > 0) {
    const int top = f.border;
    const int bottom = f.border + f.caption - 1;
    const int left = f.border;
    const int right = width - f.border;
    Fill(hdc, left, top, right, bottom,
         GetSysColor(w->active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    Fill(hdc, left, bottom, right, bottom + 1, frame);
    int box = 0;
    if ((w->style & WS_SYSMENU) != 0) {
      box = f.caption;
      DrawSystemMenuBox(hdc, left, top, box);
    }
    RECT text;
    SetRect(&text, left + box, top, right, bottom);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(w->active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    DrawText(hdc, w->text.c_str(), static_cast<int>(w->text.size()), &text,
             DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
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
      if (SystemCommandEnabled(hwnd, SC_CLOSE)) Send(hwnd, WM_CLOSE, 0, 0);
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
