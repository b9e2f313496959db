// The help window, as Windows 3.1's help showed a topic: a bar of buttons under the caption, the
// topic below it, and a scroll bar at its right when the topic is longer than the window.
#include <algorithm>
#include <string>
#include <vector>

#include "user/classic_style.h"
#include "user/controls/control_paint.h"
#include "user/help/help.h"
#include "user/help/help_topic_view.h"
#include "user/user_state.h"
#include "user/window.h"

namespace platform::user {
namespace {

enum ButtonId : WORD { kContents = 1, kSearch, kBack, kHistory };

struct BarButton {
  ButtonId id;
  const char* text;
};

// Searching and the list of the topics seen are not offered: their buttons stay disabled.
constexpr BarButton kButtons[] = {
    {kContents, "&Inhalt"}, {kSearch, "&Suchen"}, {kBack, "&Zur\374ck"}, {kHistory, "&Bisher"}};

constexpr char kDefaultCaption[] = "Hilfe";
constexpr int kLineScroll = 14;  // a line of the topic's text

// What the help window shows, kept in the window.
struct HelpView : WindowData {
  HelpFile file;
  std::uint32_t context = 0;        // the topic shown
  std::vector<std::uint32_t> back;  // the topics of the file shown before it, latest last
  int scroll = 0;                   // how far the topic is scrolled up, pixels
};

struct Bar {
  int height = 0;
  int buttonWidth = 0;
  int buttonHeight = 0;
};

// The button bar fits the buttons' texts in the system font.
Bar MeasureBar() {
  HDC hdc = GetDC(HWND());
  TEXTMETRIC tm;
  GetTextMetrics(hdc, &tm);
  int widest = 0;
  for (const BarButton& b : kButtons) {
    widest = std::max(widest, TextBounds(hdc, b.text, true).Width());
  }
  ReleaseDC(HWND(), hdc);
  Bar bar;
  bar.buttonWidth = widest + 2 * tm.tmAveCharWidth + 6;
  bar.buttonHeight = tm.tmHeight + 8;
  bar.height = bar.buttonHeight + 7;
  return bar;
}

// The topic in the window as it is now. Client coordinates.
struct TopicArea {
  Rect text;       // where the topic shows
  Rect scrollBar;  // empty when the topic fits
  TopicLayout layout;
  int maxScroll = 0;
};

TopicArea Arrange(HWND hwnd, HDC hdc, const TopicFonts& fonts, const HelpTopic& topic) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  const int top = std::min<int>(MeasureBar().height, rc.bottom);
  TopicArea area;
  area.text = Rect{0, top, rc.right, rc.bottom};
  area.layout = LayOutTopic(hdc, fonts, topic, area.text.Width());
  if (area.layout.height > area.text.Height()) {
    area.scrollBar = Rect{rc.right - GetSystemMetrics(SM_CXVSCROLL), top, rc.right, rc.bottom};
    area.text.right = area.scrollBar.left;
    area.layout = LayOutTopic(hdc, fonts, topic, area.text.Width());
  }
  area.maxScroll = std::max(0, area.layout.height - area.text.Height());
  return area;
}

const HelpTopic* ShownTopic(const HelpView& view) { return view.file.Find(view.context); }

// The topic area of the window, measured on a DC of its own.
TopicArea Measure(HWND hwnd, const HelpView& view) {
  const HelpTopic* topic = ShownTopic(view);
  if (topic == nullptr) return {};
  HDC hdc = GetDC(hwnd);
  TopicArea area;
  {
    TopicFonts fonts;
    area = Arrange(hwnd, hdc, fonts, *topic);
  }
  ReleaseDC(hwnd, hdc);
  return area;
}

void Paint(HWND hwnd, const HelpView& view) {
  Painting painting(hwnd);
  HDC hdc = painting.dc();
  const int width = painting.client().Width();
  const int barHeight = MeasureBar().height;
  if (const HelpTopic* topic = ShownTopic(view)) {
    TopicFonts fonts;
    const TopicArea area = Arrange(hwnd, hdc, fonts, *topic);
    DrawTopic(hdc, fonts, *topic, area.layout, area.text.top - view.scroll);
    if (!area.scrollBar.Empty()) {
      DrawVerticalScrollBar(hdc, area.scrollBar, view.scroll, area.maxScroll);
    }
  }
  // The bar last, over what of the topic is scrolled up under it.
  DrawButtonBand(hdc, Rect{0, 0, width, barHeight});
}

void ScrollTo(HWND hwnd, HelpView& view, int scroll) {
  scroll = std::clamp(scroll, 0, Measure(hwnd, view).maxScroll);
  if (scroll == view.scroll) return;
  view.scroll = scroll;
  InvalidateRect(hwnd, nullptr, TRUE);
}

void Show(HWND hwnd, HelpView& view, std::uint32_t context, bool remember) {
  if (remember && context != view.context) view.back.push_back(view.context);
  view.context = context;
  view.scroll = 0;
  EnableWindow(GetDlgItem(hwnd, kBack), view.back.empty() ? FALSE : TRUE);
  InvalidateRect(hwnd, nullptr, TRUE);
}

void CreateBar(HWND hwnd) {
  const Bar bar = MeasureBar();
  int x = 4;
  for (const BarButton& b : kButtons) {
    HWND button =
        CreateWindow("button", b.text, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, x, 3, bar.buttonWidth,
                     bar.buttonHeight, hwnd, HMENU(b.id), HINSTANCE(), nullptr);
    if (b.id != kContents) EnableWindow(button, FALSE);
    x += bar.buttonWidth + 3;
  }
}

// A click in the topic follows a jump; one in the scroll bar scrolls by a line or a page.
void Click(HWND hwnd, HelpView& view, POINT pt) {
  const TopicArea area = Measure(hwnd, view);
  const int page = std::max(kLineScroll, area.text.Height() - kLineScroll);
  const int scroll = view.scroll;
  if (area.scrollBar.Contains(pt.x, pt.y)) {
    const ScrollBarParts parts = ScrollBarPartsOf(area.scrollBar, scroll, area.maxScroll);
    if (pt.y < parts.up.bottom) {
      ScrollTo(hwnd, view, scroll - kLineScroll);
    } else if (pt.y >= parts.down.top) {
      ScrollTo(hwnd, view, scroll + kLineScroll);
    } else if (pt.y < parts.thumb.top) {
      ScrollTo(hwnd, view, scroll - page);
    } else if (pt.y >= parts.thumb.bottom) {
      ScrollTo(hwnd, view, scroll + page);
    }
    return;
  }
  if (!area.text.Contains(pt.x, pt.y)) return;
  POINT inTopic{pt.x, static_cast<std::int16_t>(pt.y - area.text.top + scroll)};
  std::optional<std::uint32_t> target = JumpAt(area.layout, inTopic);
  if (target && view.file.Find(*target) != nullptr) Show(hwnd, view, *target, true);
}

void Command(HWND hwnd, HelpView& view, WPARAM id) {
  if (id == kContents && view.file.Contents() != nullptr) {
    Show(hwnd, view, view.file.Contents()->context, true);
  }
  if (id == kBack && !view.back.empty()) {
    const std::uint32_t previous = view.back.back();
    view.back.pop_back();
    Show(hwnd, view, previous, false);
  }
  // The buttons do not keep the focus: the keyboard goes on scrolling the topic.
  SetFocus(hwnd);
}

void Key(HWND hwnd, HelpView& view, WPARAM vk) {
  const TopicArea area = Measure(hwnd, view);
  const int page = std::max(kLineScroll, area.text.Height() - kLineScroll);
  const int scroll = view.scroll;
  switch (vk) {
    case VK_ESCAPE:
      DestroyWindow(hwnd);
      break;
    case VK_UP:
      ScrollTo(hwnd, view, scroll - kLineScroll);
      break;
    case VK_DOWN:
      ScrollTo(hwnd, view, scroll + kLineScroll);
      break;
    case VK_PRIOR:
      ScrollTo(hwnd, view, scroll - page);
      break;
    case VK_NEXT:
      ScrollTo(hwnd, view, scroll + page);
      break;
    case VK_HOME:
      ScrollTo(hwnd, view, 0);
      break;
    case VK_END:
      ScrollTo(hwnd, view, area.maxScroll);
      break;
  }
}

LRESULT HelpWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  HelpView* view = DataOf<HelpView>(hwnd);
  if (view == nullptr) return DefWindowProc(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_CREATE:
      CreateBar(hwnd);
      return 0;
    case WM_PAINT:
      Paint(hwnd, *view);
      return 0;
    case WM_SIZE:
      ScrollTo(hwnd, *view, view->scroll);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_KEYDOWN:
      Key(hwnd, *view, wParam);
      return 0;
    case WM_LBUTTONDOWN:
      Click(hwnd, *view,
            POINT{static_cast<std::int16_t>(LOWORD(static_cast<DWORD>(lParam))),
                  static_cast<std::int16_t>(HIWORD(static_cast<DWORD>(lParam)))});
      return 0;
    case WM_COMMAND:
      Command(hwnd, *view, wParam);
      return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

bool RegisterHelpClass() {
  WNDCLASS wc{};
  wc.lpfnWndProc = HelpWindowProc;
  wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
  wc.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = kHelpWindowClass;
  return RegisterClass(&wc) != 0;
}

std::string CaptionOf(const HelpFile& file) {
  return file.title.empty() ? std::string(kDefaultCaption) : file.title;
}

}  // namespace

bool ShowHelpTopic(HelpFile file, std::uint32_t context) {
  const HWND shown = HelpWindow();
  if (HelpView* view = FindData<HelpView>(shown)) {
    const bool sameFile = file == view->file;
    view->file = std::move(file);
    if (!sameFile) view->back.clear();
    SetWindowText(shown, CaptionOf(view->file).c_str());
    Show(shown, *view, context, sameFile);
    SetActiveWindow(shown);
    return true;
  }
  bool& registered = UserState::Current().helpClassRegistered;
  if (!registered) registered = RegisterHelpClass();
  if (!registered) return false;
  // Where Windows' help first stood: over the right part of the screen.
  const int cx = GetSystemMetrics(SM_CXSCREEN);
  const int cy = GetSystemMetrics(SM_CYSCREEN);
  const int width = cx * 5 / 8;
  const int height = cy * 3 / 4;
  // The window keeps its size: it has a plain border, no sizing frame, and its system menu
  // greys "Größe ändern". A topic longer than the window scrolls.
  HWND hwnd = CreateWindow(kHelpWindowClass, CaptionOf(file).c_str(),
                           WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, cx - width - cx / 40, cy / 16,
                           width, height, HWND(), HMENU(), HINSTANCE(), nullptr);
  HelpView* view = FindData<HelpView>(hwnd);
  if (view == nullptr) return false;
  view->file = std::move(file);
  Show(hwnd, *view, context, false);
  ShowWindow(hwnd, SW_SHOWNORMAL);
  return IsWindow(hwnd) != FALSE;
}

void CloseHelpWindow() {
  if (HWND hwnd = HelpWindow()) DestroyWindow(hwnd);
}

HWND HelpWindow() {
  WindowTable& table = WindowTable::Get();
  for (HWND hwnd : table.TopLevels()) {
    const Window* w = table.Find(hwnd);
    if (w != nullptr && !w->destroying && w->cls->name == kHelpWindowClass) return hwnd;
  }
  return HWND();
}

}  // namespace platform::user
