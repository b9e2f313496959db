// The help window, as Windows 3.1's help showed a topic: a bar of buttons under the caption, the
// topic below it, and a scroll bar at its right when the topic is longer than the window.
#include <algorithm>
#include <string>
#include <vector>

#include "user/controls/control_paint.h"
#include "user/help.h"
#include "user/help_topic_view.h"
#include "user/user_state.h"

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

struct HelpView {
  HWND hwnd;
  HelpFile file;
  std::uint32_t context = 0;        // the topic shown
  std::vector<std::uint32_t> back;  // the topics of the file shown before it, latest last
  int scroll = 0;                   // how far the topic is scrolled up, pixels
};

HelpView& View() {
  static HelpView view;
  return view;
}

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

const HelpTopic* ShownTopic() { return View().file.Find(View().context); }

// The topic area of the window, measured on a DC of its own.
TopicArea Measure(HWND hwnd) {
  const HelpTopic* topic = ShownTopic();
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

// The parts of a vertical scroll bar: the arrow boxes at its ends, the track between them and
// the thumb, a square in the track that stands for the position.
struct ScrollBarParts {
  Rect up;
  Rect down;
  Rect track;
  Rect thumb;
};

ScrollBarParts PartsOf(const Rect& bar, int scroll, int maxScroll) {
  const int side = bar.Width() - 1;
  ScrollBarParts parts;
  parts.up = Rect{bar.left + 1, bar.top, bar.right, bar.top + side};
  parts.down = Rect{bar.left + 1, bar.bottom - side, bar.right, bar.bottom};
  parts.track = Rect{bar.left + 1, parts.up.bottom + 1, bar.right, parts.down.top - 1};
  const int room = std::max(0, parts.track.Height() - side);
  const int y = parts.track.top + (maxScroll > 0 ? room * scroll / maxScroll : 0);
  parts.thumb =
      Rect{parts.track.left, y, parts.track.right, std::min(y + side, parts.track.bottom)};
  return parts;
}

// A raised grey box: white above and left, the shadow below and right.
void DrawRaised(HDC hdc, const Rect& r) {
  FillSolid(hdc, r, GetSysColor(COLOR_BTNFACE));
  FillSolid(hdc, Rect{r.left, r.top, r.right - 1, r.top + 1}, GetSysColor(COLOR_BTNHIGHLIGHT));
  FillSolid(hdc, Rect{r.left, r.top, r.left + 1, r.bottom - 1}, GetSysColor(COLOR_BTNHIGHLIGHT));
  FillSolid(hdc, Rect{r.left, r.bottom - 2, r.right, r.bottom}, GetSysColor(COLOR_BTNSHADOW));
  FillSolid(hdc, Rect{r.right - 2, r.top + 1, r.right, r.bottom}, GetSysColor(COLOR_BTNSHADOW));
  FillSolid(hdc, Rect{r.left + 1, r.bottom - 2, r.left + 2, r.bottom - 1},
            GetSysColor(COLOR_BTNFACE));
}

// A black arrow, pointing up or down, in the middle of a box.
void DrawArrow(HDC hdc, const Rect& box, bool up) {
  constexpr int kRows = 4;
  const int cx = box.left + (box.Width() - 2) / 2;
  const int top = box.top + (box.Height() - 2 - kRows) / 2;
  for (int row = 0; row < kRows; ++row) {
    const int half = up ? row : kRows - 1 - row;
    FillSolid(hdc, Rect{cx - half, top + row, cx + half + 1, top + row + 1},
              GetSysColor(COLOR_BTNTEXT));
  }
}

void DrawScrollBar(HDC hdc, const Rect& bar, int scroll, int maxScroll) {
  const ScrollBarParts parts = PartsOf(bar, scroll, maxScroll);
  FillSolid(hdc, bar, GetSysColor(COLOR_WINDOWFRAME));
  FillSolid(hdc, parts.track, GetSysColor(COLOR_SCROLLBAR));
  DrawRaised(hdc, parts.up);
  DrawArrow(hdc, parts.up, true);
  DrawRaised(hdc, parts.down);
  DrawArrow(hdc, parts.down, false);
  FillSolid(hdc, parts.thumb, GetSysColor(COLOR_WINDOWFRAME));
  DrawRaised(
      hdc, Rect{parts.thumb.left, parts.thumb.top + 1, parts.thumb.right, parts.thumb.bottom - 1});
}

void Paint(HWND hwnd) {
  Painting painting(hwnd);
  HDC hdc = painting.dc();
  const int width = painting.client().Width();
  const int barHeight = MeasureBar().height;
  if (const HelpTopic* topic = ShownTopic()) {
    TopicFonts fonts;
    const TopicArea area = Arrange(hwnd, hdc, fonts, *topic);
    DrawTopic(hdc, fonts, *topic, area.layout, area.text.top - View().scroll);
    if (!area.scrollBar.Empty()) {
      DrawScrollBar(hdc, area.scrollBar, View().scroll, area.maxScroll);
    }
  }
  // The bar last, over what of the topic is scrolled up under it.
  FillSolid(hdc, Rect{0, 0, width, barHeight - 1}, GetSysColor(COLOR_BTNFACE));
  FillSolid(hdc, Rect{0, barHeight - 1, width, barHeight}, GetSysColor(COLOR_WINDOWFRAME));
}

void ScrollTo(HWND hwnd, int scroll) {
  scroll = std::clamp(scroll, 0, Measure(hwnd).maxScroll);
  if (scroll == View().scroll) return;
  View().scroll = scroll;
  InvalidateRect(hwnd, nullptr, TRUE);
}

void Show(std::uint32_t context, bool remember) {
  HelpView& v = View();
  if (remember && context != v.context) v.back.push_back(v.context);
  v.context = context;
  v.scroll = 0;
  EnableWindow(GetDlgItem(v.hwnd, kBack), v.back.empty() ? FALSE : TRUE);
  InvalidateRect(v.hwnd, nullptr, TRUE);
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
void Click(HWND hwnd, POINT pt) {
  const TopicArea area = Measure(hwnd);
  const int page = std::max(kLineScroll, area.text.Height() - kLineScroll);
  const int scroll = View().scroll;
  if (area.scrollBar.Contains(pt.x, pt.y)) {
    const ScrollBarParts parts = PartsOf(area.scrollBar, scroll, area.maxScroll);
    if (pt.y < parts.up.bottom) {
      ScrollTo(hwnd, scroll - kLineScroll);
    } else if (pt.y >= parts.down.top) {
      ScrollTo(hwnd, scroll + kLineScroll);
    } else if (pt.y < parts.thumb.top) {
      ScrollTo(hwnd, scroll - page);
    } else if (pt.y >= parts.thumb.bottom) {
      ScrollTo(hwnd, scroll + page);
    }
    return;
  }
  if (!area.text.Contains(pt.x, pt.y)) return;
  POINT inTopic{pt.x, static_cast<std::int16_t>(pt.y - area.text.top + scroll)};
  std::optional<std::uint32_t> target = JumpAt(area.layout, inTopic);
  if (target && View().file.Find(*target) != nullptr) Show(*target, true);
}

void Command(HWND hwnd, WPARAM id) {
  HelpView& v = View();
  if (id == kContents && v.file.Contents() != nullptr) Show(v.file.Contents()->context, true);
  if (id == kBack && !v.back.empty()) {
    const std::uint32_t previous = v.back.back();
    v.back.pop_back();
    Show(previous, false);
  }
  // The buttons do not keep the focus: the keyboard goes on scrolling the topic.
  SetFocus(hwnd);
}

void Key(HWND hwnd, WPARAM vk) {
  const TopicArea area = Measure(hwnd);
  const int page = std::max(kLineScroll, area.text.Height() - kLineScroll);
  const int scroll = View().scroll;
  switch (vk) {
    case VK_ESCAPE:
      DestroyWindow(hwnd);
      break;
    case VK_UP:
      ScrollTo(hwnd, scroll - kLineScroll);
      break;
    case VK_DOWN:
      ScrollTo(hwnd, scroll + kLineScroll);
      break;
    case VK_PRIOR:
      ScrollTo(hwnd, scroll - page);
      break;
    case VK_NEXT:
      ScrollTo(hwnd, scroll + page);
      break;
    case VK_HOME:
      ScrollTo(hwnd, 0);
      break;
    case VK_END:
      ScrollTo(hwnd, area.maxScroll);
      break;
  }
}

LRESULT HelpWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE:
      View().hwnd = hwnd;
      CreateBar(hwnd);
      return 0;
    case WM_DESTROY:
      View() = HelpView{};
      return 0;
    case WM_PAINT:
      Paint(hwnd);
      return 0;
    case WM_SIZE:
      ScrollTo(hwnd, View().scroll);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_KEYDOWN:
      Key(hwnd, wParam);
      return 0;
    case WM_LBUTTONDOWN:
      Click(hwnd, POINT{static_cast<std::int16_t>(LOWORD(static_cast<DWORD>(lParam))),
                        static_cast<std::int16_t>(HIWORD(static_cast<DWORD>(lParam)))});
      return 0;
    case WM_COMMAND:
      Command(hwnd, wParam);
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
  HelpView& v = View();
  if (v.hwnd) {
    const bool sameFile = file == v.file;
    v.file = std::move(file);
    if (!sameFile) v.back.clear();
    SetWindowText(v.hwnd, CaptionOf(v.file).c_str());
    Show(context, sameFile);
    SetActiveWindow(v.hwnd);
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
  const std::string caption = CaptionOf(file);
  v.file = std::move(file);
  v.context = context;
  HWND hwnd = CreateWindow(
      kHelpWindowClass, caption.c_str(), WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
      cx - width - cx / 40, cy / 16, width, height, HWND(), HMENU(), HINSTANCE(), nullptr);
  if (!hwnd) {
    View() = HelpView{};
    return false;
  }
  Show(context, false);
  ShowWindow(hwnd, SW_SHOWNORMAL);
  return IsWindow(hwnd) != FALSE;
}

void CloseHelpWindow() {
  if (View().hwnd) DestroyWindow(View().hwnd);
}

HWND HelpWindow() { return View().hwnd; }

}  // namespace platform::user
