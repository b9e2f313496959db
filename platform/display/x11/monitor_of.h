// The monitor that a window sits on, among those of the window's X screen.
#pragma once

#include "base/region.h"
#include "display/x11/x_connection.h"
#include "display/x11/xlib.h"

namespace platform::display::x11 {

// The monitor, in root coordinates, that holds the middle of the connection's target window, as
// ReadMonitors lists them; the first one when none holds it, and the whole X screen where the
// server lists no monitors.
Rect MonitorOf(XConnection& connection);

}  // namespace platform::display::x11
