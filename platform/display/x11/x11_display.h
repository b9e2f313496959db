// The X11 backend's entries, through which display/backends/ opens it: the display for the
// command line (windows of the program's own, or another program's window as an xscreensaver
// hack) and the guardian's cover, on the X display that $DISPLAY names.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "display/display.h"
#include "display/lock_cover.h"
#include "display/open_display.h"

namespace platform::display::x11 {

// As display::OpenDisplay says. When the server goes away later, the backend says
// "quarbel: lost the connection to the X display" on standard error.
std::unique_ptr<Display> OpenDisplay(const OpenRequest& request, std::string& error);

// The monitors of the default X screen as display::SaverMonitors says.
std::vector<Rect> SaverMonitors();

// As display::CoverBetween says.
std::unique_ptr<Blackout> CoverBetween(const std::vector<Rect>& monitors);

// Black covers over every X screen and the grabs on the default one; nullptr, with `error` set,
// when the display cannot be opened.
std::unique_ptr<LockCover> OpenLockCover(std::string& error);

}  // namespace platform::display::x11
