// Black over the parts of the screen that no monitor shows, while a saver runs on each monitor:
// windows of a connection of their own, above everything from the start and put back there when
// a window of another program comes over them, gone with the object.
#pragma once

namespace platform::display {

class Blackout {
 public:
  virtual ~Blackout() = default;

  // The descriptor of the connection: readable when the server has sent something.
  virtual int ConnectionFd() const = 0;
  // Handles what the server has sent: a window of another program mapped, moved or raised
  // puts the black back above it.
  virtual void Pump() = 0;
};

}  // namespace platform::display
