// The guardian's connection with its windows: black covers over every X screen and the prompt on
// the default screen's cover. Windows of other programs that appear, move or are raised on any
// screen are reported to it. It holds no input, so that killing its client (as xkill on a cover
// does) takes none from the guardian.
#pragma once

#include <memory>
#include <string>

#include "display/x11/cover_prompt.h"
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
  CoverPrompt& prompt() { return prompt_; }

 private:
  CoverConnection(std::unique_ptr<XConnection> connection, std::size_t longestPassword);

  std::unique_ptr<XConnection> connection_;
  ScreenCovers covers_;
  CoverPrompt prompt_;
};

}  // namespace platform::display::x11
