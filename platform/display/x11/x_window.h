// One top-level window of the program: an X window of its own at the window's place on the
// screen, which shows the framebuffer's pixels there. Saver-mode (topmost) windows are
// override-redirect; the others are managed windows without decorations, since the program
// draws its own caption and frame, unless the window manager would decorate them anyway: they
// are then override-redirect too, and the program places them and gives them the focus itself,
// as it does with no manager.
#pragma once

#include <cstdint>

#include "display/display.h"
#include "display/x11/x_connection.h"
#include "display/x11/xlib.h"

namespace platform::display::x11 {

class XWindow {
 public:
  // `owner` is the X window of the window that owns this one, None for none; `userTime` the
  // server time of the user's last key or click in the program, 0 before the first.
  XWindow(XConnection& connection, const TopLevelWindow& window, Cursor cursor, Window owner,
          const ProgramIcon& icon, Time userTime);
  ~XWindow();
  XWindow(const XWindow&) = delete;
  XWindow& operator=(const XWindow&) = delete;

  Window xid() const { return xid_; }
  const TopLevelWindow& state() const { return state_; }
  // Asked to be on the screen (mapped), and known by the server to be there (viewable).
  bool mapped() const { return mapped_; }
  bool viewable() const { return viewable_; }
  // Override-redirect: no window manager frames, places or stacks it.
  bool unmanaged() const { return unmanaged_; }

  // Brings the X window in line with `window`: place, size, title, class, whether it is
  // managed, mapped or not. True when this call mapped it.
  bool Update(const TopLevelWindow& window);
  // What the server's MapNotify and UnmapNotify say.
  void SetViewable(bool viewable) { viewable_ = viewable; }
  // `cursor` None gives the window the root window's cursor.
  void SetCursor(Cursor cursor);
  // The user pressed a key or a button in the window at `time`: a window manager that keeps new
  // windows from taking the focus from the one in use compares the two.
  void SetUserTime(Time time);
  // The window manager, or the server, put the window's top-left corner at (x, y) on the screen.
  void Placed(int x, int y);

 private:
  void SetTitle(const std::string& title);
  void SetClass(const std::string& className);
  void SetManaged(bool managed);
  void SetSizeHints(const Rect& bounds);

  XConnection& connection_;
  Window xid_;
  TopLevelWindow state_;
  const bool decoratedAnyway_;  // the window manager ignores what the program asks of its frame
  bool unmanaged_;
  bool mapped_ = false;
  bool viewable_ = false;
};

}  // namespace platform::display::x11
