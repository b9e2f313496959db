// Where the program's managed windows stand, as the server and the window manager say: a window
// manager may put a window elsewhere than asked, into a frame of its own, and move it when the
// user drags it. The program's idea of the window's place follows.
#include "display/x11/x11_backend.h"

namespace platform::display::x11 {

void X11Backend::HandleConfigure(const XConfigureEvent& configure) {
  XWindow* window = FindX(configure.window);
  if (window == nullptr || window->state().topmost) return;
  // A window manager that moves its frame tells the window in a synthetic event, in root
  // coordinates; the server's own event is relative to the parent, which may be such a frame.
  if (configure.send_event) {
    Placed(*window, configure.x, configure.y);
  } else {
    FollowPlace(*window);
  }
}

void X11Backend::HandleReparent(const XReparentEvent& reparent) {
  if (XWindow* window = FindX(reparent.window); window != nullptr && !window->state().topmost) {
    FollowPlace(*window);
  }
}

void X11Backend::FollowPlace(XWindow& window) {
  int x = 0;
  int y = 0;
  Window child = None;
  if (XTranslateCoordinates(connection_->display(), window.xid(), connection_->root(), 0, 0, &x, &y,
                            &child)) {
    Placed(window, x, y);
  }
}

void X11Backend::Placed(XWindow& window, int x, int y) {
  const Rect& bounds = window.state().bounds;
  if (bounds.left == x && bounds.top == y) return;
  // Known here at once, so that the program's telling of the same place asks nothing of the
  // server, and the pictures shown from now on go where the window is.
  window.Placed(x, y);
  Queue({.kind = InputEvent::Kind::Moved, .x = x, .y = y, .window = window.state().id});
}

void X11Backend::HandleClientMessage(const XClientMessageEvent& message) {
  const Atoms& atoms = connection_->atoms();
  if (message.message_type != atoms.wmProtocols || message.format != 32 ||
      static_cast<Atom>(message.data.l[0]) != atoms.wmDeleteWindow) {
    return;
  }
  if (const std::uint32_t id = IdOf(message.window); id != 0) {
    Queue({.kind = InputEvent::Kind::Close, .window = id});
  }
}

std::pair<int, int> X11Backend::OnScreen(Window xid, int x, int y, int rootX, int rootY) {
  const XWindow* window = FindX(xid);
  if (window == nullptr) return {rootX, rootY};
  return {window->state().bounds.left + x, window->state().bounds.top + y};
}

}  // namespace platform::display::x11
