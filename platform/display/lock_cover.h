// What the guardian of a password-protected saver holds of the display, on a connection of its
// own: covers over every screen, made in advance, and the keyboard and the pointer when it takes
// them, so that a saver that crashes or is killed uncovers nothing.
#pragma once

namespace platform::display {

class LockCover {
 public:
  virtual ~LockCover() = default;

  // Shows the covers over every screen and takes the keyboard and the pointer, asking again for a
  // few seconds while another program holds them; false when it has not both then, or the
  // display is gone.
  virtual bool Cover() = 0;
  // Lets go of the keyboard and the pointer, for the saver to take them; the covers stay.
  virtual void Release() = 0;
  virtual bool grabbed() const = 0;

  // The descriptor of the cover's connection, which a child process must close.
  virtual int ConnectionFd() const = 0;
};

}  // namespace platform::display
