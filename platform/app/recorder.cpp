/*
 * Passes the headless screen to a frame writer at each tick and ends the program after the last
 * one, or once a frame is refused. Finish belongs after the run: it clears the progress line, then
 * lets the writer complete its work.
 */
#include "app/recorder.h"

#include <utility>

#include "base/exit_status.h"
#include "user/message_queue.h"

namespace platform::app {

std::unique_ptr<Recorder> Recorder::Open(const display::HeadlessDisplay& display,
                                         const std::string& target, bool animation, int ticks,
                                         std::string& error) {
  std::unique_ptr<FrameWriter> writer = OpenFrameWriter(target, animation, error);
  if (!writer) return nullptr;
  return std::make_unique<Recorder>(display, std::move(writer), ticks);
}

// The progress total is one more than the ticks because of frame 0: 10 ticks make 11 frames.
Recorder::Recorder(const display::HeadlessDisplay& display, std::unique_ptr<FrameWriter> writer,
                   int ticks)
    : display_(display), writer_(std::move(writer)), ticks_(ticks), progress_(ticks + 1) {}

void Recorder::Frame(int tick) {
  if (tick > ticks_) return;
  if (!writer_->Add(display_.Width(), display_.Height(), display_.Shown().data())) {
    // Add gives no reason; Finish brings it later.
    user::EndProgram(kStatusUsage);
    return;
  }
  progress_.Show(writer_->Written());
  if (tick == ticks_) user::EndProgram(0);
}

bool Recorder::Finish(std::string& error) {
  progress_.Clear();
  return writer_->Finish(error);
}

}  // namespace platform::app
