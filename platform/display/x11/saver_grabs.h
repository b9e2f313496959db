// Saver mode's hold on the keyboard and the pointer. Both are grabbed on the root window of the
// program's screen, with owner events, so that the program's own windows (the saver window, a
// dialog over it) get their input as usual and nothing reaches another program; the pointer is
// confined to that screen. While another program holds either, it is asked for again as the
// program waits.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "display/real_clock.h"
#include "display/x11/input_grabs.h"
#include "display/x11/x_connection.h"

namespace platform::display::x11 {

class SaverGrabs {
 public:
  SaverGrabs(XConnection& connection, const RealClock& clock);

  // Takes both from now on, without waiting.
  void Want();
  // Takes both now, asking again for a few seconds while another program holds them. False,
  // with `error` saying why, when it has not both then (it holds neither), or when the X display
  // belongs to a Wayland session, whose compositor gets input whatever an X program holds.
  bool Lock(std::string& error);

  // While both are wanted and not held: asks again when it is time, and returns when to ask
  // next; nullopt when nothing is left to ask.
  std::optional<std::uint32_t> RetryDue();

 private:
  // Asks for whichever grab is not held yet; true once both are.
  bool Try();

  XConnection& connection_;
  const RealClock& clock_;
  InputGrabs grabs_;
  bool wanted_ = false;
  std::uint32_t nextTry_ = 0;
};

}  // namespace platform::display::x11
