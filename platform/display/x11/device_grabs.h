// Every slave device of the X server (keyboards and pointers, the XTEST ones included) grabbed
// through XInput 2, on a connection of its own that has no window. The server detaches a grabbed
// slave from its master for as long as the grab lasts, so that its keys, buttons and motions come
// to this connection alone, and the master keyboard and pointer, with nothing attached, give the
// holder of their core grabs nothing. Slaves that appear are grabbed as they come. When the
// connection ends, the server attaches the slaves to their masters again.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/x11/x_connection.h"

namespace platform::display::x11 {

class DeviceGrabs {
 public:
  // nullptr, with `error` set, when the display cannot be opened. Grabs nothing yet.
  static std::unique_ptr<DeviceGrabs> Open(std::string& error);

  // Whether the server has XInput 2.
  bool Available() const { return opcode_ >= 0; }
  // Grabs every slave that is not held yet; true when every one is held.
  bool Take();
  // Whether every slave is held, or there is no XInput 2 to hold them with.
  bool All() const { return all_ || !Available(); }

  // The next key, button or motion of a held slave that the server has sent, as the core event
  // that it stands for (on the root window, with the keyboard's modifiers and the buttons in its
  // state); a change of the devices on the way has new slaves grabbed. Nullopt when none waits.
  std::optional<XEvent> Next();

  int fd() const { return ConnectionNumber(connection_->display()); }
  bool Lost() const { return connection_->Lost(); }

 private:
  explicit DeviceGrabs(std::unique_ptr<XConnection> connection);

  std::unique_ptr<XConnection> connection_;
  int opcode_ = -1;
  std::vector<int> held_;
  bool all_ = false;
};

}  // namespace platform::display::x11
