/*
 * Opens a connection of its own, takes the grabs on its root window through InputGrabs, and hands
 * out the input that arrives there one event at a time.
 */
#include "display/x11/grab_holder.h"

namespace platform::display::x11 {

std::unique_ptr<GrabHolder> GrabHolder::Open(std::string& error) {
  std::unique_ptr<XConnection> connection = XConnection::Open(error);
  if (connection == nullptr) return nullptr;
  return std::unique_ptr<GrabHolder>(new GrabHolder(std::move(connection)));
}

GrabHolder::GrabHolder(std::unique_ptr<XConnection> connection)
    : connection_(std::move(connection)),
      grabs_(connection_->display(), connection_->root(), false,
             ButtonPressMask | ButtonReleaseMask | PointerMotionMask, None) {}

bool GrabHolder::Try() {
  const bool both = grabs_.Try();
  XFlush(connection_->display());
  return both;
}

void GrabHolder::Follow(Window root, int x, int y) {
  // With None as the source window the move is unconditional. Xlib only buffers the request, so
  // the flush is what makes the pointer move now.
  XWarpPointer(connection_->display(), None, root, 0, 0, 0, 0, x, y);
  XFlush(connection_->display());
}

std::optional<XEvent> GrabHolder::Next() {
  ::Display* display = connection_->display();
  // XPending keeps XNextEvent from blocking. Events of other types are taken off the queue and
  // dropped on the way.
  while (!connection_->Lost() && XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    switch (event.type) {
      case KeyPress:
      case KeyRelease:
      case ButtonPress:
      case ButtonRelease:
      case MotionNotify:
        return event;
    }
  }
  return std::nullopt;
}

}  // namespace platform::display::x11
