#include "display/x11/x11_backend.h"

#include <X11/XKBlib.h>

#include <algorithm>

namespace platform::display::x11 {

X11Backend::X11Backend(std::unique_ptr<XConnection> connection)
    : connection_(std::move(connection)),
      image_(*connection_),
      otherScreens_(connection_->display(), connection_->screen()),
      start_(std::chrono::steady_clock::now()),
      // Owner events: the program's own windows (the saver window, a dialog over it) get
      // their input as usual; the rest comes to the root's grab, and no other program gets any.
      grabs_(connection_->display(), connection_->root(), true,
             ButtonPressMask | ButtonReleaseMask | PointerMotionMask, None) {
  // A held key then comes as repeated key presses, without a release before each.
  Bool detectable = False;
  XkbSetDetectableAutoRepeat(connection_->display(), True, &detectable);
  if (ServerSurfaces::Possible(*connection_, image_)) {
    surfaces_.emplace(*connection_, image_, windows_);
  }
}

X11Backend::~X11Backend() = default;

std::uint32_t X11Backend::Now() const {
  const auto elapsed = std::chrono::steady_clock::now() - start_;
  return static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

XWindow* X11Backend::Find(std::uint32_t id) {
  for (const auto& window : windows_) {
    if (window->state().id == id) return window.get();
  }
  return nullptr;
}

XWindow* X11Backend::FindX(Window xid) {
  for (const auto& window : windows_) {
    if (window->xid() == xid) return window.get();
  }
  return nullptr;
}

std::uint32_t X11Backend::IdOf(Window xid) {
  const XWindow* window = FindX(xid);
  return window == nullptr ? 0 : window->state().id;
}

void X11Backend::UpdateWindow(const TopLevelWindow& window) {
  XWindow* x = Find(window.id);
  const bool wantedFocus = x != nullptr && x->state().wantsFocus;
  if (x == nullptr) {
    const Cursor cursor = cursorHidden_ ? connection_->invisibleCursor() : None;
    const XWindow* owner = window.owner != 0 ? Find(window.owner) : nullptr;
    windows_.insert(
        windows_.begin(),
        std::make_unique<XWindow>(*connection_, window, cursor,
                                  owner != nullptr ? owner->xid() : None, icon_, userTime_));
    x = windows_.front().get();
  }
  const TopLevelWindow& was = x->state();
  if (x->mapped() && (was.bounds != window.bounds || !window.visible)) KeepDrawn(*x);
  const bool mappedNow = x->Update(window);
  if (x->mapped()) {
    // A window takes the focus, and comes above the program's other windows, when it appears
    // wanting it or starts wanting it; saver windows are put back above everything whenever
    // they change.
    const bool activated = window.wantsFocus && (mappedNow || !wantedFocus);
    if (mappedNow || activated) MoveToTop(*x);
    if (mappedNow || activated || window.topmost) Restack();
    if (activated) Focus(*x);
  } else if (focusWanted_ == window.id) {
    focusWanted_ = 0;
  }
  CoverOtherScreens();
  XFlush(connection_->display());
}

void X11Backend::DestroyWindow(std::uint32_t id) {
  const auto it = std::find_if(windows_.begin(), windows_.end(),
                               [id](const auto& window) { return window->state().id == id; });
  if (it == windows_.end()) return;
  // The program closed its own window: whatever happens to the focus now is not another
  // program taking it.
  if (focused_ == (*it)->xid()) focused_ = None;
  if ((*it)->mapped()) KeepDrawn(**it);
  if (focusReported_ == id) focusReported_ = 0;
  if (focusWanted_ == id) focusWanted_ = 0;
  windows_.erase(it);
  CoverOtherScreens();
  XFlush(connection_->display());
}

void X11Backend::CoverOtherScreens() {
  const bool saverShown = std::any_of(windows_.begin(), windows_.end(), [](const auto& window) {
    return window->mapped() && window->state().topmost;
  });
  if (saverShown && !otherScreens_.shown()) otherScreens_.Show();
  if (!saverShown && otherScreens_.shown()) otherScreens_.Hide();
}

void X11Backend::MoveToTop(XWindow& window) {
  const auto it = std::find_if(windows_.begin(), windows_.end(),
                               [&window](const auto& w) { return w.get() == &window; });
  std::rotate(windows_.begin(), it, it + 1);
}

void X11Backend::Restack() {
  std::vector<Window> stack;
  for (const auto& window : windows_) {
    if (window->mapped()) stack.push_back(window->xid());
  }
  if (stack.empty()) return;
  ::Display* display = connection_->display();
  XRaiseWindow(display, stack.front());
  if (stack.size() > 1) XRestackWindows(display, stack.data(), static_cast<int>(stack.size()));
}

void X11Backend::Focus(XWindow& window) {
  focusWanted_ = window.state().id;
  if (window.viewable()) window.TakeFocus(userTime_, focused_);
}

}  // namespace platform::display::x11
