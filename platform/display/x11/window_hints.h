// What the program tells a window manager of a window beyond its title, class and size: that
// the program takes part in WM_DELETE_WINDOW, whether the window is a dialog, its owner (an owned
// window stays off the task bar), and the program's icon; and whether the manager that runs
// would hear what the program says of its decorations.
#pragma once

#include "display/display.h"
#include "display/x11/x_connection.h"
#include "display/x11/xlib.h"

namespace platform::display::x11 {

// `owner` is the X window of the window's owner, None for none.
void SetManagerHints(const XConnection& connection, Window xid, const TopLevelWindow& window,
                     Window owner, const ProgramIcon& icon);

// A window manager runs that knows neither the extended hints nor Motif's (twm): it would put a
// title bar of its own above the window's own caption, and there is no way to ask it not to.
bool ManagerIgnoresDecorationHints(const XConnection& connection);

}  // namespace platform::display::x11
