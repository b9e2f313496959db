// The display backend for Wayland compositors of the wlroots kind (sway, labwc, river, wayfire,
// Hyprland...): saver mode only, on overlay surfaces of the layer shell over every output, with
// the output's picture from screen copy; a protected saver locks the session
// (ext_session_lock_v1) or, where the compositor has no session lock, takes all input through
// the input inhibitor. Windows of configuration mode need an X display (XWayland).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/region.h"
#include "display/display.h"
#include "display/open_display.h"

namespace platform::display {

// Whether the compositor that $WAYLAND_DISPLAY names can be reached and offers the layer shell.
bool WaylandOffersSaver();

// The outputs of the compositor that $WAYLAND_DISPLAY names, where each stands in the
// compositor's space and how large it is there, in the order in which the compositor lists them;
// none when there are fewer than two or no compositor can be reached.
std::vector<Rect> WaylandSaverOutputs();

// Opens the compositor that $WAYLAND_DISPLAY names for the saver, after reading what its screen's
// output shows: the first output, whose saver covers the other outputs black, or with the
// request's monitor the output that stands at its area, whose saver covers that one alone and
// takes the keyboard only when the share says so. An unprotected saver ends with
// kStatusMonitorsChanged once the outputs are no longer those it started on (alone: once there
// are several), so that it starts again on each. nullptr when it cannot be used, with `error`
// saying why: no compositor to connect to, no layer shell, no screen copy, no output (or none at
// the area), an output turned or of a scale that does not make one pixel of the screen one of the
// output's (whole scales are drawn with buffers of that scale). When the compositor goes away
// later, the backend says "quarbel: lost the connection to the Wayland compositor" on standard
// error and WaitForInput returns false.
std::unique_ptr<Display> OpenWaylandSaver(const OpenRequest& request, std::string& error);

}  // namespace platform::display
