// The program's top-level windows as X windows: stacked among themselves in the order of the
// list, the first on top, and raised above everything else; the cursor and the icon that they
// carry.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "display/display.h"
#include "display/x11/x_connection.h"
#include "display/x11/x_window.h"
#include "display/x11/xlib.h"

namespace platform::display::x11 {

class WindowStack {
 public:
  explicit WindowStack(XConnection& connection) : connection_(connection) {}

  // nullptr for a window that is not the program's.
  XWindow* Find(std::uint32_t id) const;
  XWindow* FindX(Window xid) const;
  // The handle value of the window; 0 for a window that is not the program's.
  std::uint32_t IdOf(Window xid) const;

  // An X window for `window`, on top of the others; `userTime` as XWindow takes it.
  XWindow& Create(const TopLevelWindow& window, Time userTime);
  void Destroy(std::uint32_t id);
  // Puts the window above the program's others; Restack then tells the server, raising the
  // program's mapped windows above everything in this order.
  void MoveToTop(const XWindow& window);
  void Restack() const;

  // Whether a saver-mode (topmost) window of the program is on the screen.
  bool SaverShown() const;

  // The windows carry the cursor (the invisible one, or the root window's): while the pointer
  // is grabbed, the window under it still decides.
  void HideCursor(bool hidden);
  // The icon of the windows made from now on.
  void SetIcon(const ProgramIcon& icon) { icon_ = icon; }

  // Where the point (x, y) of the window `xid` is on the screen, by where the program's window
  // stands; by (rootX, rootY) on the root window for a window that is not the program's.
  std::pair<int, int> OnScreen(Window xid, int x, int y, int rootX, int rootY) const;

  // The windows, the topmost first.
  auto begin() const { return windows_.begin(); }
  auto end() const { return windows_.end(); }

 private:
  XConnection& connection_;
  std::vector<std::unique_ptr<XWindow>> windows_;
  bool cursorHidden_ = false;
  ProgramIcon icon_;
};

}  // namespace platform::display::x11
