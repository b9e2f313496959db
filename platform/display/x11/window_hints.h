// What the program tells a window manager of a window beyond its title, class and size: that
// the program takes part in WM_DELETE_WINDOW, whether the window is a dialog, its owner (an owned
// window stays off the task bar), and the program's icon.
#pragma once

#include "display/display.h"
#include "display/x11/x_connection.h"
#include "display/x11/xlib.h"

namespace platform::display::x11 {

// `owner` is the X window of the window's owner, None for none.
void SetManagerHints(const XConnection& connection, Window xid, const TopLevelWindow& window,
                     Window owner, const ProgramIcon& icon);

}  // namespace platform::display::x11
