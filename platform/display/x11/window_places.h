// Where the program's managed windows stand, as the server and the window manager say: a window
// manager may put a window elsewhere than asked, into a frame of its own, and move it when the
// user drags it. The program's idea of the window's place follows, and so does its closing when
// the manager asks for it.
#pragma once

#include <optional>

#include "display/display.h"
#include "display/x11/x_connection.h"
#include "display/x11/x_window.h"
#include "display/x11/xlib.h"

namespace platform::display::x11 {

// After ConfigureNotify and ReparentNotify of the window: Moved, when the window now stands
// elsewhere than the program knew. Saver-mode windows stand where the program puts them.
std::optional<InputEvent> Configured(const XConnection& connection, XWindow& window,
                                     const XConfigureEvent& configure);
std::optional<InputEvent> Reparented(const XConnection& connection, XWindow& window);

// Close, when the message is the window manager's WM_DELETE_WINDOW for the window.
std::optional<InputEvent> CloseAsked(const Atoms& atoms, const XWindow& window,
                                     const XClientMessageEvent& message);

}  // namespace platform::display::x11
