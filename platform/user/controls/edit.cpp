// The "edit" class: single-line edit fields, white with the black border of WS_BORDER, with a
// caret where typing goes, a selection, a limit on the text's length, ES_PASSWORD's asterisks, and
// the notifications to the parent. Text wider than the field scrolls to keep the caret in view.
#include <algorithm>
#include <string>

#include "user/classic_style.h"
#include "user/controls/control_classes.h"
#include "user/controls/control_paint.h"
#include "user/dialog/dialog_manager.h"
#include "user/input.h"
#include "user/window.h"

namespace platform::user {
namespace {

constexpr size_t kDefaultLimit = 30000;
constexpr size_t kNoLimit = 0xFFFF;
constexpr int kMargin = 2;  // between the border and the text

// Made at the first message, freed with the window.
struct EditState : WindowData {
  HFONT font;
  size_t limit = kDefaultLimit;
  size_t anchor = 0;  // the selection runs from the anchor to the caret
  size_t caret = 0;
  int scroll = 0;  // pixels of the text scrolled out at the left
  bool focused = false;
};

std::string& TextOf(HWND hwnd) {
  static std::string none;
  Window* w = WindowTable::Get().Find(hwnd);
  return w != nullptr ? w->text : none;
}

bool IsPassword(HWND hwnd) { return (GetWindowLong(hwnd, GWL_STYLE) & ES_PASSWORD) != 0; }

// The text as the field shows it.
std::string Shown(HWND hwnd) {
  const std::string& text = TextOf(hwnd);
  return IsPassword(hwnd) ? std::string(text.size(), '*') : text;
}

size_t SelectionStart(const EditState& s) { return std::min(s.anchor, s.caret); }
size_t SelectionEnd(const EditState& s) { return std::max(s.anchor, s.caret); }

// Pixel widths of the shown text's first characters, measured in the field's font.
class Measure {
 public:
  Measure(HWND hwnd, const EditState& s)
      : hwnd_(hwnd), dc_(GetDC(hwnd)), font_(dc_, s.font), shown_(Shown(hwnd)) {}
  ~Measure() { ReleaseDC(hwnd_, dc_); }
  Measure(const Measure&) = delete;
  Measure& operator=(const Measure&) = delete;

  int Width(size_t chars) const {
    return LOWORD(GetTextExtent(dc_, shown_.c_str(), static_cast<int>(chars)));
  }
  int Height() const { return HIWORD(GetTextExtent(dc_, "", 0)); }
  // The character boundary nearest to x pixels from the text's start.
  size_t Nearest(int x) const {
    size_t best = 0;
    for (size_t i = 1; i <= shown_.size(); ++i) {
      if (std::abs(Width(i) - x) < std::abs(Width(best) - x)) best = i;
    }
    return best;
  }

 private:
  HWND hwnd_;
  HDC dc_;
  SelectedFont font_;
  std::string shown_;
};

int VisibleWidth(HWND hwnd) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  return std::max(rc.right - 2 * kMargin, 1);
}

// Scrolls so that the caret stands inside the field.
void KeepCaretInView(HWND hwnd, EditState& s) {
  Measure m(hwnd, s);
  int x = m.Width(s.caret);
  int width = VisibleWidth(hwnd);
  if (x - s.scroll >= width) s.scroll = x - width + 1;
  if (x < s.scroll) s.scroll = x;
  s.scroll = std::max(s.scroll, 0);
}

void Changed(HWND hwnd, EditState& s) {
  KeepCaretInView(hwnd, s);
  Notify(hwnd, EN_UPDATE);
  InvalidateRect(hwnd, nullptr, FALSE);
  Notify(hwnd, EN_CHANGE);
}

void MoveCaret(HWND hwnd, EditState& s, size_t to, bool extend) {
  s.caret = std::min(to, TextOf(hwnd).size());
  if (!extend) s.anchor = s.caret;
  KeepCaretInView(hwnd, s);
  InvalidateRect(hwnd, nullptr, FALSE);
}

// Replaces the selection with the text; false when the result would pass the limit.
bool ReplaceSelection(HWND hwnd, EditState& s, const std::string& with) {
  std::string& text = TextOf(hwnd);
  size_t start = SelectionStart(s);
  size_t end = SelectionEnd(s);
  if (text.size() - (end - start) + with.size() > s.limit) return false;
  text.replace(start, end - start, with);
  s.anchor = s.caret = start + with.size();
  return true;
}

void Type(HWND hwnd, EditState& s, BYTE ch) {
  if (ch == VK_BACK) {
    if (s.anchor == s.caret) {
      if (s.caret == 0) return;
      s.anchor = s.caret - 1;
    }
    ReplaceSelection(hwnd, s, "");
    Changed(hwnd, s);
    return;
  }
  // Every character of Windows ANSI that the keyboard types; not the control characters.
  if (ch < 0x20 || ch == 0x7F) return;
  if (!ReplaceSelection(hwnd, s, std::string(1, static_cast<char>(ch)))) {
    MessageBeep(0);
    Notify(hwnd, EN_MAXTEXT);
    return;
  }
  Changed(hwnd, s);
}

bool Key(HWND hwnd, EditState& s, WPARAM vk) {
  const bool extend = KeyHeld(VK_SHIFT);
  const size_t length = TextOf(hwnd).size();
  switch (vk) {
    case VK_LEFT:
      MoveCaret(hwnd, s,
                s.anchor != s.caret && !extend ? SelectionStart(s)
                : s.caret > 0                  ? s.caret - 1
                                               : 0,
                extend);
      return true;
    case VK_RIGHT:
      MoveCaret(hwnd, s, s.anchor != s.caret && !extend ? SelectionEnd(s) : s.caret + 1, extend);
      return true;
    case VK_HOME:
      MoveCaret(hwnd, s, 0, extend);
      return true;
    case VK_END:
      MoveCaret(hwnd, s, length, extend);
      return true;
    case VK_DELETE:
      if (s.anchor == s.caret) {
        if (s.caret == length) return true;
        s.anchor = s.caret + 1;
      }
      ReplaceSelection(hwnd, s, "");
      Changed(hwnd, s);
      return true;
  }
  return false;
}

void Paint(HWND hwnd, const EditState& s) {
  Painting p(hwnd);
  HDC dc = p.dc();
  FillSolid(dc, p.client(), GetSysColor(COLOR_WINDOW));
  SelectedFont font(dc, s.font);
  const std::string shown = Shown(hwnd);
  auto width = [&](size_t chars) {
    return static_cast<int>(LOWORD(GetTextExtent(dc, shown.c_str(), static_cast<int>(chars))));
  };
  const int height = HIWORD(GetTextExtent(dc, "", 0));
  const int x = kMargin - s.scroll;
  const int y = (p.client().Height() - height) / 2;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(IsWindowEnabled(hwnd) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
  TextOut(dc, x, y, shown.c_str(), static_cast<int>(shown.size()));
  if (!s.focused) return;
  // Only the field with the focus shows its selection and its caret.
  const size_t start = SelectionStart(s);
  const size_t end = SelectionEnd(s);
  if (start != end) {
    const int left = x + width(start);
    FillSolid(dc, {left, y, x + width(end), y + height}, GetSysColor(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    TextOut(dc, left, y, shown.c_str() + start, static_cast<int>(end - start));
  }
  const int caret = x + width(s.caret);
  FillSolid(dc, {caret, y, caret + 1, y + height}, GetSysColor(COLOR_WINDOWTEXT));
}

LRESULT CALLBACK EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  EditState* state = DataOf<EditState>(hwnd);
  if (state == nullptr) return DefWindowProc(hwnd, msg, wParam, lParam);
  EditState& s = *state;
  switch (msg) {
    case WM_CREATE:
      s.anchor = s.caret = 0;
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETFONT:
      s.font = HFONT(wParam);
      if (LOWORD(static_cast<DWORD>(lParam)) != 0) InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_GETFONT:
      return s.font.value;

    case WM_SETTEXT: {
      LRESULT result = DefWindowProc(hwnd, msg, wParam, lParam);
      s.anchor = s.caret = 0;
      s.scroll = 0;
      Changed(hwnd, s);
      return result;
    }

    case EM_LIMITTEXT:
      s.limit = wParam != 0 ? wParam : kNoLimit;
      return 0;
    case EM_GETSEL:
      return MAKELONG(static_cast<WORD>(SelectionStart(s)), static_cast<WORD>(SelectionEnd(s)));
    case EM_SETSEL: {
      const size_t length = TextOf(hwnd).size();
      s.anchor = std::min<size_t>(LOWORD(static_cast<DWORD>(lParam)), length);
      s.caret = std::min<size_t>(HIWORD(static_cast<DWORD>(lParam)), length);
      KeepCaretInView(hwnd, s);
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    }

    case WM_CHAR:
      Type(hwnd, s, static_cast<BYTE>(wParam));
      return 0;
    case WM_KEYDOWN:
      if (Key(hwnd, s, wParam)) return 0;
      break;

    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (GetFocus() != hwnd) SetFocus(hwnd);
      int x = static_cast<std::int16_t>(LOWORD(static_cast<DWORD>(lParam)));
      size_t at = Measure(hwnd, s).Nearest(x - kMargin + s.scroll);
      MoveCaret(hwnd, s, at, false);
      return 0;
    }

    case WM_SETFOCUS:
      s.focused = true;
      InvalidateRect(hwnd, nullptr, FALSE);
      DialogControlFocused(hwnd);
      Notify(hwnd, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      s.focused = false;
      InvalidateRect(hwnd, nullptr, FALSE);
      Notify(hwnd, EN_KILLFOCUS);
      return 0;
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;

    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      Paint(hwnd, s);
      return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

void RegisterEditClass() { RegisterControlClass("edit", EditProc); }

}  // namespace platform::user
