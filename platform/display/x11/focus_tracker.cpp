#include "display/x11/focus_tracker.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <utility>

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

// The server's time now, from a change of a property of the window that the server stamps;
// CurrentTime when the server does not answer.
Time ServerTime(XConnection& connection, Window window) {
  ::Display* display = connection.display();
  Stamp stamp{window, connection.atoms().quarbelTimestamp};
  // Appending nothing changes no value; the server still reports the change, with its time.
  XChangeProperty(display, window, stamp.property, XA_INTEGER, 8, PropModeAppend, nullptr, 0);
  // The server sends the event before it answers the round trip.
  XSync(display, False);
  XEvent event;
  if (!XCheckIfEvent(display, &event, IsStamp, reinterpret_cast<XPointer>(&stamp))) {
    return CurrentTime;
  }
  return event.xproperty.time;
}

// Gives the window the keyboard focus, with requests that carry real server times, since a
// window manager refuses or ignores those that come without; a managed window is activated
// through the manager, as wanted by the user's action at `userTime` while `active` has the focus.
void TakeFocus(XConnection& connection, const XWindow& window, Time userTime, Window active) {
  ::Display* display = connection.display();
  const Time now = ServerTime(connection, window.xid());
  XSetInputFocus(display, window.xid(), RevertToParent, now);
  if (window.unmanaged()) return;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window.xid();
  event.xclient.message_type = connection.atoms().netActiveWindow;
  event.xclient.format = 32;
  event.xclient.data.l[0] = 1;  // the request comes from an application
  event.xclient.data.l[1] = static_cast<long>(userTime != CurrentTime ? userTime : now);
  event.xclient.data.l[2] = static_cast<long>(active);
  XSendEvent(display, connection.root(), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &event);
}

}  // namespace

void FocusTracker::Focus(const XWindow& window) {
  wanted_ = window.state().id;
  std::erase(asked_, wanted_);
  asked_.push_back(wanted_);
  if (window.viewable()) TakeFocus(connection_, window, userTime_, focused_);
}

void FocusTracker::Hidden(std::uint32_t id) {
  if (wanted_ == id) wanted_ = 0;
}

void FocusTracker::Destroyed(const XWindow& window) {
  if (focused_ == window.xid()) {
    focused_ = None;
    focusedId_ = 0;
  }
  if (reported_ == window.state().id) reported_ = 0;
  if (chosen_ == window.state().id) chosen_ = 0;
  std::erase(asked_, window.state().id);
  Hidden(window.state().id);
}

void FocusTracker::Mapped(const XWindow& window) {
  if (wanted_ == window.state().id) Focus(window);
}

void FocusTracker::Unmapped(const XWindow& window) {
  // Unmapped by a window manager that takes it into a frame, the window loses the focus; the
  // active window asks for it again when it is mapped there.
  if (window.mapped() && window.state().wantsFocus) wanted_ = window.state().id;
}

void FocusTracker::Changed(const XFocusChangeEvent& focus, const XWindow& window) {
  // A grab, the program's own included, moves the focus only while it lasts: no other program
  // has taken it. Focus that follows the pointer, or moves inside a window, is no change either.
  if (focus.mode == NotifyGrab || focus.mode == NotifyUngrab) return;
  if (focus.detail == NotifyPointer || focus.detail == NotifyPointerRoot ||
      focus.detail == NotifyDetailNone || focus.detail == NotifyInferior) {
    return;
  }
  if (focus.type == FocusIn) {
    focused_ = window.xid();
    focusedId_ = window.state().id;
    if (focusedId_ == wanted_) wanted_ = 0;
    if (!asked_.empty() && asked_.back() == focusedId_) {
      asked_.clear();
      chosen_ = 0;
    } else if (std::find(asked_.begin(), asked_.end(), focusedId_) == asked_.end()) {
      chosen_ = focusedId_;
    }
  } else if (focused_ == window.xid()) {
    focused_ = None;
    focusedId_ = 0;
  }
}

std::optional<InputEvent> FocusTracker::Report() {
  const std::uint32_t now = focusedId_;
  // Chosen by someone else, unless the focus has left it again since.
  const std::uint32_t chosen = std::exchange(chosen_, 0) == now ? now : 0;
  if ((now != 0) == (reported_ != 0) && chosen == 0) {
    if (now != 0) reported_ = now;
    return std::nullopt;
  }
  const InputEvent event{.kind = now != 0 ? kFocusGained : kFocusLost,
                         .window = now != 0 ? chosen : reported_};
  reported_ = now;
  return event;
}

}  // namespace platform::display::x11
