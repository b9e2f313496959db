// Xlib (and its utilities) for the backend's files, always through this header. Xlib defines
// FocusIn and FocusOut, the names of two kinds of InputEvent, as macros: the Display interface is
// read before it, and those two kinds are spelt here under other names.
#pragma once

#include "display/display.h"

namespace platform::display::x11 {

inline constexpr InputEvent::Kind kFocusGained = InputEvent::Kind::FocusIn;
inline constexpr InputEvent::Kind kFocusLost = InputEvent::Kind::FocusOut;

}  // namespace platform::display::x11

#include <X11/Xlib.h>
#include <X11/Xutil.h>
