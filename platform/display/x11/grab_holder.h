// The core grabs of the master keyboard and pointer, on a connection of their own that has no
// window, so that killing the client of a window of the guardian's (as xkill does) leaves them
// held. While the slave devices are grabbed on another connection, nothing comes to them; once
// that connection has gone, the slaves are attached to their masters again and their input comes
// here.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "display/x11/input_grabs.h"
#include "display/x11/x_connection.h"

namespace platform::display::x11 {

class GrabHolder {
 public:
  // nullptr, with `error` set, when the display cannot be opened.
  static std::unique_ptr<GrabHolder> Open(std::string& error);

  // Asks once more for whichever of the two grabs is not held yet; true when both are.
  bool Try();
  bool keyboard() const { return grabs_.keyboard(); }
  bool Both() const { return grabs_.Both(); }

  // Moves the core pointer to (x, y) on `root`: where the pointer devices, detached from it
  // while another connection holds them, have gone, so that it shows there and other clients
  // that ask for it find it there.
  void Follow(Window root, int x, int y);

  // The next key, button or motion that the server has sent; nullopt when none is waiting.
  std::optional<XEvent> Next();

  int fd() const { return ConnectionNumber(connection_->display()); }
  bool Lost() const { return connection_->Lost(); }

 private:
  explicit GrabHolder(std::unique_ptr<XConnection> connection);

  std::unique_ptr<XConnection> connection_;
  InputGrabs grabs_;
};

}  // namespace platform::display::x11
