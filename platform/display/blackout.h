// Black over the parts of the screen that no monitor shows, while a saver runs on each monitor:
// windows of a connection of their own, above everything when made, gone with the object.
#pragma once

namespace platform::display {

class Blackout {
 public:
  virtual ~Blackout() = default;
};

}  // namespace platform::display
