// The monitor that a window sits on, among those that RandR lists for the window's X screen.
#pragma once

#include "base/region.h"
#include "display/x11/x_connection.h"
#include "display/x11/xlib.h"

namespace platform::display::x11 {

// The monitor, in root coordinates, that holds the middle of the connection's target window (of
// monitors that overlap there, the smallest); the whole X screen where the server lists no
// monitors (RandR before 1.5) or none holds it.
Rect MonitorOf(XConnection& connection);

}  // namespace platform::display::x11
