#include "user/nonclient.h"

#include "user/message_queue.h"
#include "user/window.h"

namespace platform::user {
namespace {

void Fill(HDC hdc, int l, int t, int r, int b, COLORREF c) {
  HBRUSH brush = CreateSolidBrush(c);
  RECT rc;
  SetRect(&rc, l, t, r, b);
  FillRect(hdc, &rc, brush);
  DeleteObject(brush);
}

}  // namespace

void DrawFrame(HWND hwnd) {
  WindowTable& table = WindowTable::Get();
  Window* w = table.Find(hwnd);
  if (w == nullptr || !w->Visible()) return;
  FrameMetrics f = FrameOf(w->style, w->exStyle);
  if (f.border == 0 && f.caption == 0) return;
  int width = w->rect.Width();
  int height = w->rect.Height();
  HDC hdc = WindowFrameDC(hwnd);
  COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
  if (f.border > 1) {
    // A modal frame: a band of the border colour between two dark lines.
    COLORREF band = GetSysColor(w->active ? COLOR_ACTIVECAPTION : COLOR_INACTIVEBORDER);
    Fill(hdc, 0, 0, width, height, frame);
    Fill(hdc, 1, 1, width - 1, height - 1, band);
    Fill(hdc, f.border - 1, f.border - 1, width - f.border + 1, height - f.border + 1, frame);
  } else if (f.border == 1) {
    Fill(hdc, 0, 0, width, height, frame);
  }
  if (f.caption > 0) {
    int top = f.border;
    int bottom = f.border + f.caption;
    int left = f.border;
    int right = width - f.border;
    COLORREF captionColour = GetSysColor(w->active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    COLORREF textColour =
        GetSysColor(w->active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT);
    Fill(hdc, left, top, right, bottom - 1, captionColour);
    Fill(hdc, left, bottom - 1, right, bottom, frame);
    int box = 0;
    if ((w->style & WS_SYSMENU) != 0) {
      // The system-menu box: a grey square with the bar of a window's menu.
      box = f.caption;
      Fill(hdc, left, top, left + box - 1, bottom - 1, GetSysColor(COLOR_BTNFACE));
      Fill(hdc, left + box - 1, top, left + box, bottom - 1, frame);
      int barTop = top + (f.caption - 1) / 2 - 1;
      Fill(hdc, left + 4, barTop + 1, left + box - 3, barTop + 4, GetSysColor(COLOR_BTNSHADOW));
      Fill(hdc, left + 3, barTop, left + box - 4, barTop + 3, GetSysColor(COLOR_BTNHIGHLIGHT));
      Fill(hdc, left + 3, barTop, left + box - 4, barTop + 1, frame);
      Fill(hdc, left + 3, barTop + 2, left + box - 4, barTop + 3, frame);
      Fill(hdc, left + 3, barTop, left + 4, barTop + 3, frame);
      Fill(hdc, left + box - 5, barTop, left + box - 4, barTop + 3, frame);
    }
    RECT text;
    SetRect(&text, left + box, top, right, bottom - 1);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, textColour);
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

LRESULT SystemCommand(HWND hwnd, WPARAM command, LPARAM) {
  switch (command & 0xFFF0) {
    case SC_CLOSE:
      Send(hwnd, WM_CLOSE, 0, 0);
      break;
  }
  return 0;
}

void BeginCaptionDrag(HWND hwnd, LPARAM screenPos) {
  WindowTable& table = WindowTable::Get();
  Window* w = table.Find(hwnd);
  if (w == nullptr || w->Child()) return;
  int startX = static_cast<std::int16_t>(LOWORD(static_cast<DWORD>(screenPos)));
  int startY = static_cast<std::int16_t>(HIWORD(static_cast<DWORD>(screenPos)));
  Rect origin = w->rect;
  SetCapture(hwnd);
  MSG msg;
  while (MessageQueue::Get().Next(msg, HWND(), 0, 0, true, true)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP) {
      if (table.Find(hwnd) == nullptr) break;
      MoveWindow(hwnd, origin.left + msg.pt.x - startX, origin.top + msg.pt.y - startY,
                 origin.Width(), origin.Height(), TRUE);
      if (msg.message == WM_LBUTTONUP) break;
      continue;
    }
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
      MoveWindow(hwnd, origin.left, origin.top, origin.Width(), origin.Height(), TRUE);
      break;
    }
    if (msg.message == WM_PAINT || msg.message == WM_TIMER) DispatchMessage(&msg);
  }
  ReleaseCapture();
}

}  // namespace platform::user
