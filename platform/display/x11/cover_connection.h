// The guardian's connection with its windows: black covers over every X screen, the prompt on the
// default screen's cover, and every slave device grabbed. Windows of other programs that appear,
// move or are raised on any screen are reported to it. Should it be killed, the guardian makes a
// new one while the grab holder keeps the input.
#pragma once

#include <memory>
#include <string>

#include "display/x11/cover_prompt.h"
#include "display/x11/device_grabs.h"
#include "display/x11/screen_covers.h"
#include "display/x11/x_connection.h"

namespace platform::display::x11 {

class CoverConnection {
 public:
  // nullptr, with `error` set, when the display cannot be opened.
  static std::unique_ptr<CoverConnection> Open(std::size_t longestPassword, std::string& error);

  ::Display* display() const { return connection_->display(); }
  int fd() const { return ConnectionNumber(connection_->display()); }
  bool Lost() const { return connection_->Lost(); }
  ScreenCovers& covers() { return covers_; }
  DeviceGrabs& devices() { return devices_; }
  CoverPrompt& prompt() { return prompt_; }

 private:
  CoverConnection(std::unique_ptr<XConnection> connection, std::size_t longestPassword);

  std::unique_ptr<XConnection> connection_;
  ScreenCovers covers_;
  DeviceGrabs devices_;
  CoverPrompt prompt_;
};

}  // namespace platform::display::x11
