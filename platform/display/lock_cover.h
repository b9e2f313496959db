// What the guardian of a password-protected saver holds of the display, on a connection of its
// own: the keyboard and the pointer for the whole of the lock, whose events it hands to the saver,
// and covers over every screen, made in advance, so that a saver that crashes or is killed
// uncovers nothing.
#pragma once

#include <unistd.h>

#include <optional>
#include <string>

#include "display/input_routes.h"

namespace platform::display {

class LockCover {
 public:
  virtual ~LockCover() = default;

  // Takes the keyboard and the pointer, asking again for a few seconds while another program
  // holds them; false, with `error` saying why, when it has not both then, when the display is
  // gone, or when holding them would not keep input from other programs. The pointer shows the
  // cursor of the window under it.
  virtual bool Grab(std::string& error) = 0;
  // Maps the covers and raises them above everything; from then on, until Beneath, a window of
  // another program that comes above them is put back below at once.
  virtual void Cover() = 0;
  // The saver's windows come over the covers: they stay mapped, and keep their place.
  virtual void Beneath() = 0;
  // Before the saver locks: on a display where only one client at a time can hold the input
  // (Wayland's input inhibitor), the cover lets go of the input and of its covers, so that the
  // saver can take them; elsewhere the cover keeps holding them and nothing happens.
  virtual void HandOver() {}

  // Handles what the server has sent: input goes where `routes` say, keys to the prompt while
  // it is shown. False once the connection is gone.
  virtual bool Pump(const InputRoutes& routes) = 0;

  // Whether the cover can show a prompt of its own (Ask and Answer).
  virtual bool Asks() const { return true; }
  // Shows (or hides) a plain prompt of the guardian's own for the password, over the covers.
  virtual void Ask(bool asking) = 0;
  // What was typed into the prompt, once Enter has been pressed.
  virtual std::optional<std::string> Answer() = 0;

  // The descriptor of the cover's connection: readable when the server has sent something.
  virtual int ConnectionFd() const = 0;
  // In a child process: closes the descriptors of the cover's connections, so that they end
  // when the guardian does.
  virtual void CloseInChild() const { close(ConnectionFd()); }
};

}  // namespace platform::display
