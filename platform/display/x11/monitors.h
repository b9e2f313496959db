// The monitors of an X screen: the parts of its root window that are shown, each on a monitor
// of its own, as RandR 1.5 lists them (with the monitors that `xrandr --setmonitor` declares),
// else as Xinerama does, else the whole screen.
#pragma once

#include <vector>

#include "base/region.h"
#include "display/x11/xlib.h"

namespace platform::display::x11 {

// The monitors of the screen `screen` of `display`, arranged as ArrangeMonitors says; never
// empty.
std::vector<Rect> ReadMonitors(::Display* display, int screen);

// The monitors that a saver shows on, from what the server lists (`primary` the index of the
// primary one in `listed`, or -1): each cut to the screen `screen`; those without area dropped,
// and those inside another (a mirror, the same monitor twice); two that overlap otherwise become
// the one rectangle around both, until none overlap. The primary one comes first, the others in
// the order of the list. The whole screen when nothing is left.
std::vector<Rect> ArrangeMonitors(const std::vector<Rect>& listed, int primary, const Rect& screen);

// The monitor of `monitors` that holds the point (x, y), else the first.
const Rect& MonitorAt(const std::vector<Rect>& monitors, int x, int y);

// Whether the monitors are just the whole screen `screen`, so that one saver covers it as ever.
bool WholeScreen(const std::vector<Rect>& monitors, const Rect& screen);

// Tells the connection's client of changes to the monitors of `root` (RRScreenChangeNotify and
// the changes of outputs and CRTCs); false when the server has no RandR. A MonitorsChanged event
// then says that they may have changed.
bool FollowMonitors(::Display* display, Window root);
bool MonitorsChanged(::Display* display, const XEvent& event);

}  // namespace platform::display::x11
