// The dots per inch that the desktop's settings ask for on an X display: the Xft.dpi resource
// that xrdb, a settings daemon or the user put on the root window (RESOURCE_MANAGER).
#pragma once

#include <string>

#include "display/x11/xlib.h"

namespace platform::display::x11 {

// The resource's value as it stands there; empty when the display has none.
std::string XftDpi(::Display* display);

}  // namespace platform::display::x11
