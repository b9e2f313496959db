// The X server's own screen saver, which would blank the screen or cover it with a window of its
// own after the idle time the user set (xset s): while the program's saver window shows, the
// backend tells the server of activity about once a second as it waits. The server saver's
// settings stay as they are, and so do the display's power saving settings (DPMS).
#pragma once

#include <cstdint>
#include <optional>

#include "display/x11/xlib.h"

namespace platform::display::x11 {

class ServerSaver {
 public:
  // Tells the server of activity unless it did so less than a second before `now`; returns
  // when to tell it next.
  std::uint32_t KeepOff(::Display* display, std::uint32_t now);

 private:
  std::optional<std::uint32_t> last_;
};

}  // namespace platform::display::x11
