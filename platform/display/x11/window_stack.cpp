/*
 * Keeps the program's windows in one vector whose order is their stacking order, the front being
 * on top. Create and MoveToTop change that order, but the server hears of it from Restack, which a
 * caller runs afterwards. Lookups walk the same vector by the program's id or by the X window.
 */
#include "display/x11/window_stack.h"

#include <algorithm>

namespace platform::display::x11 {

XWindow* WindowStack::Find(std::uint32_t id) const {
  for (const auto& window : windows_) {
    if (window->state().id == id) return window.get();
  }
  return nullptr;
}

XWindow* WindowStack::FindX(Window xid) const {
  for (const auto& window : windows_) {
    if (window->xid() == xid) return window.get();
  }
  return nullptr;
}

std::uint32_t WindowStack::IdOf(Window xid) const {
  const XWindow* window = FindX(xid);
  return window == nullptr ? 0 : window->state().id;
}

// An owner is found only if it was created earlier and still exists; otherwise the window is made
// without one. The new window starts with the cursor state that HideCursor last set.
XWindow& WindowStack::Create(const TopLevelWindow& window, Time userTime) {
  const Cursor cursor = cursorHidden_ ? connection_.invisibleCursor() : None;
  const XWindow* owner = window.owner != 0 ? Find(window.owner) : nullptr;
  windows_.insert(windows_.begin(), std::make_unique<XWindow>(
                                        connection_, window, cursor,
                                        owner != nullptr ? owner->xid() : None, icon_, userTime));
  return *windows_.front();
}

void WindowStack::Destroy(std::uint32_t id) {
  std::erase_if(windows_, [id](const auto& window) { return window->state().id == id; });
}

void WindowStack::MoveToTop(const XWindow& window) {
  const auto it = std::find_if(windows_.begin(), windows_.end(),
                               [&window](const auto& w) { return w.get() == &window; });
  // With A, B, C and C chosen, the order becomes C, A, B: the others keep their places among
  // themselves. The window must be in the list, as it + 1 would otherwise run past the end.
  std::rotate(windows_.begin(), it, it + 1);
}

void WindowStack::Restack() const {
  std::vector<Window> stack;
  for (const auto& window : windows_) {
    if (window->mapped()) stack.push_back(window->xid());
  }
  if (stack.empty()) return;
  ::Display* display = connection_.display();
  // XRestackWindows leaves its first window where it is and puts the rest beneath it, so the first
  // has to be raised beforehand.
  XRaiseWindow(display, stack.front());
  if (stack.size() > 1) XRestackWindows(display, stack.data(), static_cast<int>(stack.size()));
}

bool WindowStack::SaverShown() const {
  return std::any_of(windows_.begin(), windows_.end(), [](const auto& window) {
    return window->mapped() && window->state().topmost;
  });
}

void WindowStack::HideCursor(bool hidden) {
  if (cursorHidden_ == hidden) return;
  cursorHidden_ = hidden;
  const Cursor cursor = hidden ? connection_.invisibleCursor() : None;
  for (const auto& window : windows_) window->SetCursor(cursor);
}

std::pair<int, int> WindowStack::OnScreen(Window xid, int x, int y, int rootX, int rootY) const {
  const XWindow* window = FindX(xid);
  if (window == nullptr) return {rootX - connection_.originX(), rootY - connection_.originY()};
  // The bounds already count from the connection's origin, so it is not subtracted here: x = 5 in
  // a window whose left is 100 gives 105.
  return {window->state().bounds.left + x, window->state().bounds.top + y};
}

}  // namespace platform::display::x11
