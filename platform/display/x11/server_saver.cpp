// The X server's own screen saver, which would blank the screen or cover it with a window of its
// own after the idle time the user set (xset s): while the program's saver window shows, each
// tick counts as activity. Its settings stay as they are, and so do the display's power saving
// settings (DPMS).
#include <algorithm>

#include "display/x11/x11_backend.h"

namespace platform::display::x11 {

void X11Backend::TickDone() {
  const bool saverShown = std::any_of(windows_.begin(), windows_.end(), [](const auto& window) {
    return window->mapped() && window->state().topmost;
  });
  if (saverShown) XResetScreenSaver(connection_->display());
}

}  // namespace platform::display::x11
