// Records what a headless screen shows as PNG frames: frame-0000.png once the first window has
// been shown and erased, then one frame after every timer tick (a program that waits with no
// timer gets a tick at each timer tick of the clock); the program ends after the given number of
// ticks.
#pragma once

#include <string>

#include "display/headless/headless_display.h"
#include "user/frame_observer.h"

namespace platform::app {

class Recorder final : public user::FrameObserver {
 public:
  Recorder(const display::HeadlessDisplay& display, std::string directory, int ticks);

  void FirstFrameShown() override { Write(0); }
  void TickDone(int tick) override { Write(tick); }
  bool WantsIdleTicks() const override { return true; }

 private:
  // Writes what the screen shows as the frame of the tick; ends the program once the last one
  // is written, or when one cannot be.
  void Write(int tick);

  const display::HeadlessDisplay& display_;
  std::string directory_;
  int ticks_;
};

}  // namespace platform::app
