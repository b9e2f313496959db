// What the guardian of a password-protected saver holds of the X display: a connection of its
// own and black covers over every screen, made in advance, so that covering the screens and
// taking the keyboard and the pointer is a map and two grabs away.
#pragma once

#include <memory>
#include <string>

#include "display/x11/input_grabs.h"
#include "display/x11/screen_covers.h"
#include "display/x11/x_connection.h"

namespace platform::display::x11 {

class LockCover {
 public:
  // nullptr, with `error` set, when the display cannot be opened.
  static std::unique_ptr<LockCover> Open(std::string& error);

  // Shows the covers over every screen and grabs the keyboard and the pointer (confined to the
  // default screen), asking again for a few seconds while another program holds them; false
  // when it has not both then, or the display is gone.
  bool Cover();
  // Lets go of the grabs, for the saver to take them; the covers stay.
  void Release();
  bool grabbed() const { return grabs_.Any(); }

  // The descriptor of the connection, which a child process must close.
  int ConnectionFd() const;

 private:
  explicit LockCover(std::unique_ptr<XConnection> connection);

  std::unique_ptr<XConnection> connection_;
  ScreenCovers covers_;
  InputGrabs grabs_;
};

}  // namespace platform::display::x11
