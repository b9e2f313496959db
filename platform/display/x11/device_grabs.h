// Every slave device of the X server (keyboards and pointers, the XTEST ones included) grabbed
// through XInput 2 on one connection. The server detaches a grabbed slave from its master for as
// long as the grab lasts, so that its keys, buttons and motions come to this connection alone,
// and the master keyboard and pointer, with nothing attached, give the holder of their core grabs
// nothing. Slaves that appear are grabbed as they come. When the connection ends, the server
// attaches the slaves to their masters again.
#pragma once

#include <optional>
#include <vector>

#include "display/x11/xlib.h"

namespace platform::display::x11 {

class DeviceGrabs {
 public:
  // Follows the devices of `display` from now on; grabs nothing yet.
  explicit DeviceGrabs(::Display* display);

  // Whether the server has XInput 2.
  bool Available() const { return opcode_ >= 0; }
  // Grabs every slave that is not held yet; true when every one is held.
  bool Take();
  // Handles an event of the connection: the key, button or motion of a held slave is the core
  // event that it stands for (on the root window, with the keyboard's modifiers and the buttons
  // in its state); a change of the devices has new slaves grabbed. Nullopt for anything else.
  std::optional<XEvent> Input(XEvent& event);

 private:
  ::Display* display_;
  int opcode_ = -1;
  std::vector<int> held_;
};

}  // namespace platform::display::x11
