// What the run loop tells those who watch the program's frames (the recorder, tests, the
// benchmark): the first frame is on the screen, a timer tick has been handled. Observers register
// with the window manager's state, which the session owns; an observer may end the program.
#pragma once

namespace platform::user {

class FrameObserver {
 public:
  virtual ~FrameObserver() = default;

  // Once the first window has been shown and erased.
  virtual void FirstFrameShown() {}
  // After each timer tick's message has been handled, with the tick's number from 1.
  virtual void TickDone(int /*tick*/) {}
  // True: while the program waits with no timer, the run loop still makes a tick at each timer
  // tick of the clock, so that the frames go on.
  virtual bool WantsIdleTicks() const { return false; }
};

}  // namespace platform::user
