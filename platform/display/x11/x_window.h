// One top-level window of the program: an X window of its own at the window's place on the
// screen, which shows the framebuffer's pixels there. Saver-mode (topmost) windows are
// override-redirect; the others are managed windows without decorations, since the program
// draws its own caption and frame.
#pragma once

#include <cstdint>

#include "display/display.h"
#include "display/x11/x_connection.h"
#include "display/x11/xlib.h"

namespace platform::display::x11 {

class XWindow {
 public:
  XWindow(XConnection& connection, const TopLevelWindow& window, Cursor cursor);
  ~XWindow();
  XWindow(const XWindow&) = delete;
  XWindow& operator=(const XWindow&) = delete;

  Window xid() const { return xid_; }
  const TopLevelWindow& state() const { return state_; }
  // Asked to be on the screen (mapped), and known by the server to be there (viewable).
  bool mapped() const { return mapped_; }
  bool viewable() const { return viewable_; }

  // Brings the X window in line with `window`: place, size, title, class, whether it is
  // managed, mapped or not. True when this call mapped it.
  bool Update(const TopLevelWindow& window);
  // What the server's MapNotify and UnmapNotify say.
  void SetViewable(bool viewable) { viewable_ = viewable; }
  // `cursor` None gives the window the root window's cursor.
  void SetCursor(Cursor cursor);
  // Gives the window the keyboard focus; asks the window manager to activate a managed one.
  void TakeFocus();

 private:
  void SetTitle(const std::string& title);
  void SetClass(const std::string& className);
  void SetManaged(bool managed);
  void SetSizeHints(const Rect& bounds);

  XConnection& connection_;
  Window xid_;
  TopLevelWindow state_;
  bool mapped_ = false;
  bool viewable_ = false;
};

}  // namespace platform::display::x11
