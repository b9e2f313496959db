// The input that the guardian of a protected saver holds, handed to the saver over their link:
// one packet for each key, button and motion event, with what the saver's own translation needs
// (the key code and the modifier state, translated with the saver's own keymap; the pointer's
// place on the root window).
#pragma once

#include <optional>

#include "display/x11/xlib.h"

namespace platform::display::x11 {

// Sends a key, button or motion event over the link; false when it was not sent (another kind
// of event, or the link is gone).
bool ForwardInput(int link, const XEvent& event);

// The next event that the link holds, as an event of `display` on its root window `root` with no
// window of its own; nullopt when none is waiting. `closed` is set when the other end is gone.
std::optional<XEvent> ReceiveInput(int link, ::Display* display, Window root, bool& closed);

}  // namespace platform::display::x11
