// The X server's own screen saver, which would blank the screen or cover it with a window of its
// own after the idle time the user set (xset s): while the program's saver window shows, the
// program tells it of activity about once a second. Its settings stay as they are, and so do the
// display's power saving settings (DPMS).
#include <algorithm>

#include "display/x11/x11_backend.h"

namespace platform::display::x11 {

void X11Backend::KeepServerSaverOff() {
  constexpr std::uint32_t kIntervalMs = 1000;
  const std::uint32_t now = Now();
  if (static_cast<std::int32_t>(now - nextServerSaverReset_) < 0) return;
  const bool saverShown = std::any_of(windows_.begin(), windows_.end(), [](const auto& window) {
    return window->mapped() && window->state().topmost;
  });
  if (!saverShown) return;
  XResetScreenSaver(connection_->display());
  nextServerSaverReset_ = now + kIntervalMs;
}

}  // namespace platform::display::x11
