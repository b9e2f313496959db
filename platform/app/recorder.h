// Records what a headless screen shows: frame 0 once the first window has been shown and erased,
// then one frame after every timer tick, into a folder of PNG frames or an animated WebP file,
// with its progress on a terminal. The program ends after the given number of ticks, or with
// kStatusUsage as soon as a frame cannot be written.
#pragma once

#include <memory>
#include <string>

#include "app/frame_writer.h"
#include "app/progress.h"
#include "display/headless/headless_display.h"

namespace platform::app {

class Recorder {
 public:
  // None, with the reason in `error`, when nothing can be written at `target`.
  static std::unique_ptr<Recorder> Open(const std::string& target, bool animation, int ticks,
                                        std::string& error);
  Recorder(std::unique_ptr<FrameWriter> writer, int ticks);

  void Attach(display::HeadlessDisplay& display);
  // Once the program has ended: writes what is still waiting. False, with the reason in
  // `error`, when the recording could not all be written.
  bool Finish(std::string& error);

 private:
  void Frame(int tick, const display::HeadlessDisplay& display);

  std::unique_ptr<FrameWriter> writer_;
  const int ticks_;
  Progress progress_;
};

}  // namespace platform::app
