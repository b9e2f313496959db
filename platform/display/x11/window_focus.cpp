// How a window of the program takes the keyboard focus with a window manager's consent: requests
// that carry real server times, since a manager refuses or ignores those that come without.
#include <X11/Xatom.h>

#include "display/x11/x_window.h"

namespace platform::display::x11 {
namespace {

struct Stamp {
  Window window;
  Atom property;
};

Bool IsStamp(::Display*, XEvent* event, XPointer stamp) {
  const Stamp& s = *reinterpret_cast<const Stamp*>(stamp);
  return event->type == PropertyNotify && event->xproperty.window == s.window &&
         event->xproperty.atom == s.property;
}

}  // namespace

void XWindow::TakeFocus(Time userTime, Window active) {
  ::Display* display = connection_.display();
  const Time now = ServerTime();
  XSetInputFocus(display, xid_, RevertToParent, now);
  if (state_.topmost) return;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = xid_;
  event.xclient.message_type = connection_.atoms().netActiveWindow;
  event.xclient.format = 32;
  event.xclient.data.l[0] = 1;  // the request comes from an application
  event.xclient.data.l[1] = static_cast<long>(userTime != CurrentTime ? userTime : now);
  event.xclient.data.l[2] = static_cast<long>(active);
  XSendEvent(display, connection_.root(), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &event);
}

void XWindow::SetUserTime(Time time) {
  const long value = static_cast<long>(time);
  XChangeProperty(connection_.display(), xid_, connection_.atoms().netWmUserTime, XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(&value), 1);
}

Time XWindow::ServerTime() {
  ::Display* display = connection_.display();
  Stamp stamp{xid_, connection_.atoms().quarbelTimestamp};
  // Appending nothing changes no value; the server still reports the change, with its time.
  XChangeProperty(display, xid_, stamp.property, XA_INTEGER, 8, PropModeAppend, nullptr, 0);
  // The server sends the event before it answers the round trip.
  XSync(display, False);
  XEvent event;
  if (!XCheckIfEvent(display, &event, IsStamp, reinterpret_cast<XPointer>(&stamp))) {
    return CurrentTime;
  }
  return event.xproperty.time;
}

}  // namespace platform::display::x11
