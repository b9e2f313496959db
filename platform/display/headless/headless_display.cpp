/*
 * Plays the screen, the windows, the pointer and the clock in memory. Input from Inject and
 * SetCursorPos queues up in pending_, and callbacks from At wait in a map ordered by time;
 * WaitForInput drains the queue first, then runs one due action, and otherwise falls back on the
 * base class's virtual clock. Present writes only to shown_, so CaptureScreen gives the initial
 * desktop however much has been drawn since.
 */
#include "display/headless/headless_display.h"

#include <algorithm>
#include <cstring>

namespace platform::display {

HeadlessDisplay::HeadlessDisplay(int width, int height, std::vector<std::uint32_t> desktop)
    : width_(width), height_(height), desktop_(std::move(desktop)), shown_(desktop_) {
  cursorX_ = width / 2;
  cursorY_ = height / 2;
}

void HeadlessDisplay::CaptureScreen(std::uint32_t* pixels) {
  std::copy(desktop_.begin(), desktop_.end(), pixels);
}

void HeadlessDisplay::Present(const std::uint32_t* pixels, const Rect& changed) {
  // Clipping keeps the row copies inside both buffers; `pixels` has the whole screen's layout, so
  // the same offset serves for both.
  Rect r = changed.Intersect(Rect{0, 0, width_, height_});
  for (int y = r.top; y < r.bottom; ++y) {
    size_t row = static_cast<size_t>(y) * width_;
    std::memcpy(shown_.data() + row + r.left, pixels + row + r.left,
                static_cast<size_t>(r.Width()) * sizeof(std::uint32_t));
  }
}

void HeadlessDisplay::UpdateWindow(const TopLevelWindow& window) {
  auto it = std::find_if(windows_.begin(), windows_.end(),
                         [&](const TopLevelWindow& w) { return w.id == window.id; });
  if (it == windows_.end()) {
    windows_.push_back(window);
  } else {
    *it = window;
  }
}

void HeadlessDisplay::DestroyWindow(std::uint32_t id) {
  std::erase_if(windows_, [id](const TopLevelWindow& w) { return w.id == id; });
}

void HeadlessDisplay::GetCursorPos(int& x, int& y) {
  x = cursorX_;
  y = cursorY_;
}

void HeadlessDisplay::SetCursorPos(int x, int y) {
  if (x == cursorX_ && y == cursorY_) return;
  // Moving the cursor is a mouse movement like any other.
  cursorX_ = x;
  cursorY_ = y;
  InputEvent e;
  e.kind = InputEvent::Kind::MouseMove;
  e.x = x;
  e.y = y;
  pending_.push_back(e);
}

bool HeadlessDisplay::WaitForInput(std::optional<std::uint32_t> deadline,
                                   std::vector<InputEvent>& events) {
  if (!pending_.empty()) {
    events.insert(events.end(), pending_.begin(), pending_.end());
    pending_.clear();
    return true;
  }
  auto next = actions_.begin();
  // With a deadline of 1000, an action at 1000 still runs in this wait, while one at 1200 stays
  // and the clock stops at 1000.
  if (next != actions_.end() && (!deadline || next->first <= *deadline)) {
    // An action set for a time already past does not turn the clock back: one for 300 run at 500
    // leaves it at 500.
    virtualNow_ = std::max(virtualNow_, next->first);
    // Taken out of the map before it runs, so that the action may itself call At and does not run
    // twice.
    std::function<void()> action = std::move(next->second);
    actions_.erase(next);
    action();
    // What the action posted or changed is handled before the next one runs.
    return true;
  }
  return EventSource::WaitForInput(deadline, events);
}

void HeadlessDisplay::At(std::uint32_t time, std::function<void()> action) {
  actions_.emplace(time, std::move(action));
}

void HeadlessDisplay::Inject(const InputEvent& event) {
  InputEvent e = event;
  if (e.kind == InputEvent::Kind::MouseMove || e.kind == InputEvent::Kind::ButtonDown ||
      e.kind == InputEvent::Kind::ButtonUp) {
    // The event carries the clamped position too, so that it agrees with GetCursorPos: on a screen
    // 640 wide, x = 700 becomes 639.
    cursorX_ = std::clamp(e.x, 0, width_ - 1);
    cursorY_ = std::clamp(e.y, 0, height_ - 1);
    e.x = cursorX_;
    e.y = cursorY_;
  }
  pending_.push_back(e);
}

void HeadlessDisplay::MoveCursorUnseen(int x, int y) {
  cursorX_ = std::clamp(x, 0, width_ - 1);
  cursorY_ = std::clamp(y, 0, height_ - 1);
}

}  // namespace platform::display
