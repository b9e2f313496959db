// The display backend for Wayland compositors of the wlroots kind (sway, labwc, river, wayfire,
// Hyprland...): saver mode only, on overlay surfaces of the layer shell over every output, with
// the output's picture from screen copy; a protected saver locks the session
// (ext_session_lock_v1) or, where the compositor has no session lock, takes all input through
// the input inhibitor. Windows of configuration mode need an X display (XWayland).
#pragma once

#include <memory>
#include <string>

#include "display/display.h"

namespace platform::display {

// Whether the compositor that $WAYLAND_DISPLAY names can be reached and offers the layer shell.
bool WaylandOffersSaver();

// Opens the compositor that $WAYLAND_DISPLAY names for the saver, after reading what its first
// output shows. nullptr when it cannot be used, with `error` saying why: no compositor to
// connect to, no layer shell, no screen copy, no output, an output turned or of a scale that does
// not make one pixel of the screen one of the output's (whole scales are drawn with buffers of
// that scale). When the compositor goes away later, the backend says
// "quarbel: lost the connection to the Wayland compositor" on standard error and WaitForInput
// returns false.
std::unique_ptr<Display> OpenWaylandSaver(std::string& error);

}  // namespace platform::display
