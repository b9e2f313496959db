// The guardian of a password-protected saver: a small process that holds no Windows state and
// runs the program in a child. Should the child die by a signal or end with a status that says
// nothing of an admitted close, the guardian covers every screen black at once, takes the
// keyboard and the pointer (on Wayland, all input through the input inhibitor), and starts the
// program again, so that a crash never unlocks.
#pragma once

#include <functional>

#include "display/open_display.h"

namespace platform::app {

// The child's end of its link to the guardian.
class GrabHandover {
 public:
  explicit GrabHandover(int fd) : fd_(fd) {}
  // Asks the guardian to let go of its grabs, if it holds any, so that the program can take
  // them, and waits until it has (or is gone).
  void Take();

 private:
  int fd_;
};

// Runs `program` in a child process under a guardian and returns the program's final status:
// 0 (the saver closed), 3 (no usable display), 4 (the display went away) or 5 (it could not
// lock), on the display that `request` opens. Runs it in this process, unguarded, when no guardian
// can be set up (on Wayland also where the compositor has no input inhibitor: its session lock
// outlives the saver itself); the program then finds out itself what is wrong with the display.
int RunGuarded(const display::OpenRequest& request,
               const std::function<int(GrabHandover*)>& program);

}  // namespace platform::app
