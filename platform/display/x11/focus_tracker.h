// Which of the program's windows has the keyboard focus, as the server says, and which one the
// program wants to have it. A window that is to have the focus asks for it with a window
// manager's consent, and stays wanted until the server says it has it, so that a window manager
// that takes the window into a frame, or that was not ready for the first request, is asked
// again once it shows the window. The program's gaining or losing the focus is reported, and so
// is the focus moving to one of its windows by someone else's choice (the user activating it
// through the window manager); the focus moving to a window that the program asked for (a dialog
// opening over the saver window) is the program's own doing, even when it comes after the
// program has asked for another one since.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "display/display.h"
#include "display/x11/x_connection.h"
#include "display/x11/x_window.h"
#include "display/x11/xlib.h"

namespace platform::display::x11 {

class FocusTracker {
 public:
  explicit FocusTracker(XConnection& connection) : connection_(connection) {}

  // The user pressed a key or a button in the program at `time`: a window manager that keeps
  // new windows from taking the focus from the one in use compares the two.
  void UserActed(Time time) { userTime_ = time; }
  // CurrentTime before the user's first action.
  Time userTime() const { return userTime_; }

  // Asks for the focus for the window, now if the server shows it, else once it does.
  void Focus(const XWindow& window);
  // The program hid the window: it is wanted no more.
  void Hidden(std::uint32_t id);
  // The program destroys the window: whatever happens to the focus now is not another program
  // taking it.
  void Destroyed(const XWindow& window);

  // What the server says of one of the program's windows: MapNotify, UnmapNotify, FocusIn and
  // FocusOut.
  void Mapped(const XWindow& window);
  void Unmapped(const XWindow& window);
  void Changed(const XFocusChangeEvent& focus, const XWindow& window);

  // FocusIn when the program has gained the focus since the last report, or when someone else
  // has given it to another of its windows (the event names that window then); FocusOut when it
  // has lost it.
  std::optional<InputEvent> Report();

 private:
  XConnection& connection_;
  Window focused_ = None;        // the program's window that has the keyboard focus
  std::uint32_t focusedId_ = 0;  // its handle value
  std::uint32_t reported_ = 0;   // the window last reported to have it; 0 after FocusOut
  std::uint32_t wanted_ = 0;     // a window that should have the focus and does not yet
  // The windows that the program asked the focus for since the server last gave it to the one
  // it asked for last; the server's word on any of them may still be coming.
  std::vector<std::uint32_t> asked_;
  std::uint32_t chosen_ = 0;     // a window that someone else gave the focus to, not yet reported
  Time userTime_ = CurrentTime;  // the user's last key or click in the program
};

}  // namespace platform::display::x11
