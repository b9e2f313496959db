#include "display/x11/window_places.h"

namespace platform::display::x11 {
namespace {

std::optional<InputEvent> Placed(XWindow& window, int x, int y) {
  const Rect& bounds = window.state().bounds;
  if (bounds.left == x && bounds.top == y) return std::nullopt;
  // Known here at once, so that the program's telling of the same place asks nothing of the
  // server, and the pictures shown from now on go where the window is.
  window.Placed(x, y);
  return InputEvent{.kind = InputEvent::Kind::Moved, .x = x, .y = y, .window = window.state().id};
}

std::optional<InputEvent> FollowPlace(const XConnection& connection, XWindow& window) {
  int x = 0;
  int y = 0;
  Window child = None;
  if (!XTranslateCoordinates(connection.display(), window.xid(), connection.root(), 0, 0, &x, &y,
                             &child)) {
    return std::nullopt;
  }
  return Placed(window, x - connection.originX(), y - connection.originY());
}

}  // namespace

std::optional<InputEvent> Configured(const XConnection& connection, XWindow& window,
                                     const XConfigureEvent& configure) {
  if (window.unmanaged()) return std::nullopt;
  // A window manager that moves its frame tells the window in a synthetic event, in root
  // coordinates; the server's own event is relative to the parent, which may be such a frame.
  if (configure.send_event) {
    return Placed(window, configure.x - connection.originX(), configure.y - connection.originY());
  }
  return FollowPlace(connection, window);
}

std::optional<InputEvent> Reparented(const XConnection& connection, XWindow& window) {
  if (window.unmanaged()) return std::nullopt;
  return FollowPlace(connection, window);
}

std::optional<InputEvent> CloseAsked(const Atoms& atoms, const XWindow& window,
                                     const XClientMessageEvent& message) {
  if (message.message_type != atoms.wmProtocols || message.format != 32 ||
      static_cast<Atom>(message.data.l[0]) != atoms.wmDeleteWindow) {
    return std::nullopt;
  }
  return InputEvent{.kind = InputEvent::Kind::Close, .window = window.state().id};
}

}  // namespace platform::display::x11
