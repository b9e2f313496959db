// Records what a headless screen shows: frame 0 once the first window has been shown and erased,
// then one frame after every timer tick (a program that waits with no timer gets a tick at each
// timer tick of the clock), into a folder of PNG frames or an animated WebP file, with its
// progress on a terminal. The program ends after the given number of ticks, or with
// kStatusUsage as soon as a frame cannot be written.
#pragma once

#include <memory>
#include <string>

#include "app/frame_writer.h"
#include "app/progress.h"
#include "display/headless/headless_display.h"
#include "user/frame_observer.h"

namespace platform::app {

class Recorder final : public user::FrameObserver {
 public:
  // None, with the reason in `error`, when nothing can be written at `target`.
  static std::unique_ptr<Recorder> Open(const display::HeadlessDisplay& display,
                                        const std::string& target, bool animation, int ticks,
                                        std::string& error);
  Recorder(const display::HeadlessDisplay& display, std::unique_ptr<FrameWriter> writer, int ticks);

  void FirstFrameShown() override { Frame(0); }
  void TickDone(int tick) override { Frame(tick); }
  bool WantsIdleTicks() const override { return true; }

  // Once the program has ended: writes what is still waiting. False, with the reason in
  // `error`, when the recording could not all be written.
  bool Finish(std::string& error);

 private:
  // Hands what the screen shows to the writer as the frame of the tick; ends the program once
  // the last one is in, or when one cannot be written.
  void Frame(int tick);

  const display::HeadlessDisplay& display_;
  std::unique_ptr<FrameWriter> writer_;
  const int ticks_;
  Progress progress_;
};

}  // namespace platform::app
