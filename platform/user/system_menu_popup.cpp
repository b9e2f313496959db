// The open system menu: a popup below the system-menu box in Windows 3.1's look (white, a black
// frame, the selected item on the highlight colour, greyed items in grey text), run by a modal
// loop of its own.
#include <algorithm>

#include "base/code_page_1252.h"
#include "gdi/mnemonic.h"
#include "user/classic_style.h"
#include "user/controls/control_paint.h"
#include "user/input.h"
#include "user/system_menu.h"
#include "user/user_state.h"
#include "user/window.h"

namespace platform::user {

struct PopupItem {
  MenuItem item{};
  std::string label{};     // the text before the tab
  std::string shortcut{};  // the text after it
  Rect rect{};             // popup client coordinates
};

struct Popup {
  HWND owner{};
  HWND window{};
  std::vector<PopupItem> items{};
  int selected = -1;
  int shortcutLeft = 0;
  ClickState opening{};  // the press on the system-menu box that opened the menu, if one did
};

namespace {

constexpr char kMenuClass[] = "#32768";
constexpr int kItemHeight = 18;
constexpr int kSeparatorHeight = 8;
constexpr int kTextLeft = 12;   // from the frame to the items' texts
constexpr int kTextRight = 12;  // from the widest text to the frame
constexpr int kShortcutGap = 24;

Popup*& Current() { return UserState::Current().popup; }

// The popup that the menu's window paints, for as long as the menu is open.
class OpenPopup {
 public:
  explicit OpenPopup(Popup& popup) { Current() = &popup; }
  ~OpenPopup() { Current() = nullptr; }
  OpenPopup(const OpenPopup&) = delete;
  OpenPopup& operator=(const OpenPopup&) = delete;
};

Popup Layout(HWND owner, const std::vector<MenuItem>& items) {
  Popup popup{.owner = owner};
  HDC dc = CreateCompatibleDC(HDC());
  HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
  int labelWidth = 0;
  int shortcutWidth = 0;
  int top = 1;
  for (const MenuItem& item : items) {
    PopupItem p{.item = item};
    size_t tab = item.text.find('\t');
    p.label = item.text.substr(0, tab);
    if (tab != std::string::npos) p.shortcut = item.text.substr(tab + 1);
    labelWidth = std::max(labelWidth, TextBounds(dc, p.label.c_str(), true).Width());
    shortcutWidth = std::max(shortcutWidth, TextBounds(dc, p.shortcut.c_str(), false).Width());
    int height = item.command != 0 ? kItemHeight : kSeparatorHeight;
    p.rect = Rect{1, top, 0, top + height};
    top += height;
    popup.items.push_back(p);
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  popup.shortcutLeft = 1 + kTextLeft + labelWidth + kShortcutGap;
  int width =
      (shortcutWidth > 0 ? popup.shortcutLeft + shortcutWidth : 1 + kTextLeft + labelWidth) +
      kTextRight + 1;
  for (PopupItem& p : popup.items) p.rect.right = width - 1;
  return popup;
}

Rect Size(const Popup& popup) {
  int width = popup.items.empty() ? 2 : popup.items.front().rect.right + 1;
  int height = popup.items.empty() ? 2 : popup.items.back().rect.bottom + 1;
  return Rect{0, 0, width, height};
}

void Paint(HWND hwnd, const Popup& popup) {
  Painting p(hwnd);
  HDC dc = p.dc();
  DrawMenuFrame(dc, p.client());
  SelectedFont font(dc, HFONT());
  for (size_t i = 0; i < popup.items.size(); ++i) {
    const PopupItem& item = popup.items[i];
    if (item.item.command == 0) {
      DrawMenuSeparator(dc, item.rect);
      continue;
    }
    DrawMenuItem(dc, item.rect, item.label.c_str(), item.rect.left + kTextLeft,
                 item.shortcut.c_str(), popup.shortcutLeft, static_cast<int>(i) == popup.selected,
                 (item.item.state & MF_GRAYED) != 0);
  }
}

LRESULT CALLBACK MenuProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      if (Current() != nullptr && Current()->window == hwnd) {
        Paint(hwnd, *Current());
      } else {
        Painting nothing(hwnd);
      }
      return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

void Select(Popup& popup, int index) {
  if (popup.selected == index) return;
  popup.selected = index;
  InvalidateRect(popup.window, nullptr, FALSE);
}

// The next item that is not a separator, round from the end to the start.
int Step(const Popup& popup, int direction) {
  const int n = static_cast<int>(popup.items.size());
  int i = popup.selected;
  for (int tries = 0; tries < n; ++tries) {
    i = i < 0 ? (direction > 0 ? 0 : n - 1) : (i + direction + n) % n;
    if (popup.items[i].item.command != 0) return i;
  }
  return popup.selected;
}

int ItemWithMnemonic(const Popup& popup, unsigned char ch) {
  const unsigned char wanted = cp1252::ToUpper(ch);
  for (size_t i = 0; i < popup.items.size(); ++i) {
    const unsigned char mark = gdi::MnemonicOf(popup.items[i].label);
    if (mark != 0 && cp1252::ToUpper(mark) == wanted) return static_cast<int>(i);
  }
  return -1;
}

// The item under a point of the screen; -1 for none, or a point outside the popup.
int ItemAt(const Popup& popup, POINT pt) {
  Window* w = WindowTable::Get().Find(popup.window);
  if (w == nullptr) return -1;
  for (size_t i = 0; i < popup.items.size(); ++i) {
    if (popup.items[i].item.command != 0 &&
        popup.items[i].rect.Offset(w->rect.left, w->rect.top).Contains(pt.x, pt.y)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

bool Inside(const Popup& popup, POINT pt) {
  Window* w = WindowTable::Get().Find(popup.window);
  return w != nullptr && w->rect.Contains(pt.x, pt.y);
}

WPARAM Chosen(const Popup& popup, int index) {
  if (index < 0 || !popup.items[index].item.Choosable()) return 0;
  return popup.items[index].item.command;
}

bool IsMouseMessage(UINT message) {
  return (message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK) ||
         (message >= WM_NCMOUSEMOVE && message <= WM_NCMOUSEMOVE + 9);
}

// A double click on the system-menu box closes the window: its first press opened the menu, and
// the second comes while the menu is open.
bool SecondClickOnTheBox(const Popup& popup, const MSG& msg) {
  return msg.message == WM_LBUTTONDOWN && popup.opening.hwnd == popup.owner &&
         IsSecondClick(popup.opening, 0, msg.time, msg.pt.x, msg.pt.y) &&
         SendMessage(popup.owner, WM_NCHITTEST, 0,
                     MAKELONG(static_cast<WORD>(msg.pt.x), static_cast<WORD>(msg.pt.y))) ==
             HTSYSMENU;
}

// Runs the open menu; the command chosen, or 0 when it was closed without a choice.
WPARAM RunMenu(Popup& popup) {
  MSG msg;
  while (GetMessage(&msg, HWND(), 0, 0)) {
    if (CallMsgFilter(&msg, MSGF_MENU)) continue;
    if (!IsWindow(popup.owner)) return 0;
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
      switch (msg.wParam) {
        case VK_UP:
          Select(popup, Step(popup, -1));
          break;
        case VK_DOWN:
          Select(popup, Step(popup, +1));
          break;
        case VK_RETURN:
          if (WPARAM command = Chosen(popup, popup.selected)) return command;
          break;
        case VK_ESCAPE:
        case VK_MENU:
        case VK_F10:
          return 0;
        default:
          if (BYTE ch = CharOfKeyMessage(msg.lParam)) {
            if (WPARAM command = Chosen(popup, ItemWithMnemonic(popup, ch))) return command;
          }
          break;
      }
      continue;
    }
    if (msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN) {
      if (!Inside(popup, msg.pt)) return SecondClickOnTheBox(popup, msg) ? SC_CLOSE : 0;
      Select(popup, ItemAt(popup, msg.pt));
      continue;
    }
    if (msg.message == WM_LBUTTONUP && Inside(popup, msg.pt)) {
      if (WPARAM command = Chosen(popup, ItemAt(popup, msg.pt))) return command;
      continue;
    }
    if (msg.message == WM_MOUSEMOVE && Inside(popup, msg.pt)) {
      Select(popup, ItemAt(popup, msg.pt));
      continue;
    }
    if (IsKeyMessage(msg.message) || IsMouseMessage(msg.message)) continue;
    DispatchMessage(&msg);
  }
  PostQuitMessage(msg.wParam);
  return 0;
}

}  // namespace

void TrackSystemMenu(HWND hwnd, bool fromKeyboard) {
  WindowTable& table = WindowTable::Get();
  Window* w = table.Find(hwnd);
  if (w == nullptr || Current() != nullptr) return;
  Popup popup = Layout(hwnd, SystemMenuItems(hwnd));
  FrameMetrics f = FrameOf(w->style, w->exStyle);
  Rect size = Size(popup);
  int x = std::clamp(w->rect.left + f.border, 0,
                     std::max(0, GetSystemMetrics(SM_CXSCREEN) - size.Width()));
  int y = std::clamp(w->rect.top + f.border + f.caption, 0,
                     std::max(0, GetSystemMetrics(SM_CYSCREEN) - size.Height()));
  popup.window = CreateWindowEx(WS_EX_TOPMOST, kMenuClass, "", WS_POPUP, x, y, size.Width(),
                                size.Height(), hwnd, HMENU(), HINSTANCE(), nullptr);
  if (!popup.window) return;
  if (fromKeyboard) {
    popup.selected = Step(popup, +1);
  } else {
    popup.opening = LatestClick();
  }
  WPARAM command;
  {
    OpenPopup open(popup);
    ShowWindow(popup.window, SW_SHOWNA);
    HWND capture = SetCapture(popup.window);
    command = RunMenu(popup);
    SetCapture(capture);
  }
  DestroyWindow(popup.window);
  if (command != 0) PostMessage(hwnd, WM_SYSCOMMAND, command, 0);
}

void RegisterMenuClass() {
  WNDCLASS wc{};
  wc.style = CS_SAVEBITS;
  wc.lpfnWndProc = MenuProc;
  wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
  wc.lpszClassName = kMenuClass;
  RegisterClass(&wc);
}

}  // namespace platform::user
