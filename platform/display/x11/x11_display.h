// The display backend for a real X server.
#pragma once

#include <memory>
#include <string>

#include "display/display.h"

namespace platform::display {

// Opens the display named by $DISPLAY. nullptr when there is no usable one, with `error` saying
// why: "cannot open display NAME" ("(none)" when $DISPLAY is unset), or "the X display's
// N-bit screen is not TrueColor; ..." when its screen is not a TrueColor one of 15, 16, 24 or 30
// bits. When the server goes away later, the backend says
// "quarbel: lost the connection to the X display" on standard error and WaitForInput returns
// false.
std::unique_ptr<Display> CreateX11Display(std::string& error);

// Opens the display named by $DISPLAY to draw into another program's window, as an xscreensaver
// hack does (`window` 0: the root window). nullptr, with `error` set, when there is no display
// or no such window.
std::unique_ptr<Display> CreateX11HackDisplay(unsigned long window, std::string& error);

}  // namespace platform::display
