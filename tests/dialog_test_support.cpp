/*
 * Looks up windows and reads their state for tests. Top-level windows come from the headless
 * display's list, children from the window table, and text and default ids through window calls.
 * Nothing is cached, so each call sees the current state.
 */
#include "dialog_test_support.h"

#include <algorithm>
#include <functional>

#include "user/window.h"

namespace dialog_test {
namespace {

HWND FindWindow(const HeadlessDisplay& d,
                const std::function<bool(const platform::display::TopLevelWindow&)>& wanted) {
  for (const auto& w : d.Windows()) {
    // Hidden windows are passed over even when they match; the first visible match in list order
    // wins.
    if (w.visible && wanted(w)) return HWND(static_cast<WORD>(w.id));
  }
  return HWND();
}

}  // namespace

HWND WindowTitled(const HeadlessDisplay& d, std::string_view caption) {
  return FindWindow(d, [caption](const auto& w) { return w.title == caption; });
}

HWND WindowOfClass(const HeadlessDisplay& d, std::string_view className) {
  return FindWindow(d, [className](const auto& w) { return w.className == className; });
}

RECT ClientOnScreen(HWND hwnd) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  POINT screenOrigin{0, 0};  // in client coordinates
  // With the client area at screen (100, 50), this yields (-100, -50), so the negated offset moves
  // the rectangle to (100, 50).
  ScreenToClient(hwnd, &screenOrigin);
  OffsetRect(&rc, -screenOrigin.x, -screenOrigin.y);
  return rc;
}

std::vector<std::uint32_t> ScreenPixels(const HeadlessDisplay& d, const RECT& area) {
  std::vector<std::uint32_t> pixels;
  const int width = d.Width();
  // Clipped to the screen, so the result, row by row, can hold fewer pixels than the area.
  for (int y = std::max<int>(area.top, 0); y < std::min<int>(area.bottom, d.Height()); ++y) {
    for (int x = std::max<int>(area.left, 0); x < std::min<int>(area.right, width); ++x) {
      pixels.push_back(d.Shown()[static_cast<size_t>(y) * width + x]);
    }
  }
  return pixels;
}

HWND ChildWithText(HWND parent, std::string_view text) {
  platform::user::WindowTable& table = platform::user::WindowTable::Get();
  if (platform::user::Window* w = table.Find(parent)) {
    // Direct children only; grandchildren are not searched.
    for (HWND c : w->children) {
      if (platform::user::Window* child = table.Find(c); child && child->text == text) return c;
    }
  }
  return HWND();
}

std::string TextOf(HWND hwnd) {
  // One extra char for the terminating NUL, which the resize to the copied length drops.
  std::string text(static_cast<size_t>(GetWindowTextLength(hwnd)) + 1, '\0');
  text.resize(static_cast<size_t>(GetWindowText(hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

int DefaultIdOf(HWND dialog) {
  const auto def = static_cast<DWORD>(SendMessage(dialog, DM_GETDEFID, 0, 0));
  return HIWORD(def) == DC_HASDEFID ? LOWORD(def) : 0;
}

}  // namespace dialog_test
