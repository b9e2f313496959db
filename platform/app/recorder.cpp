#include "app/recorder.h"

#include "base/exit_status.h"
#include "user/message_queue.h"
#include "user/timers.h"

namespace platform::app {

std::unique_ptr<Recorder> Recorder::Open(const std::string& target, bool animation, int ticks,
                                         std::string& error) {
  std::unique_ptr<FrameWriter> writer = OpenFrameWriter(target, animation, error);
  if (!writer) return nullptr;
  return std::make_unique<Recorder>(std::move(writer), ticks);
}

Recorder::Recorder(std::unique_ptr<FrameWriter> writer, int ticks)
    : writer_(std::move(writer)), ticks_(ticks), progress_(ticks + 1) {}

void Recorder::Attach(display::HeadlessDisplay& display) {
  display.OnFrame([this, &display](int tick) { Frame(tick, display); });
  // A program that waits with no timer still gets its frames, one every tick of the clock.
  display.OnIdle([&display] {
    display.At(display.Now() + user::kTimerResolutionMs, [&display] { display.TickDone(); });
  });
}

void Recorder::Frame(int tick, const display::HeadlessDisplay& display) {
  if (tick > ticks_) return;
  if (!writer_->Add(display.Width(), display.Height(), display.Shown().data())) {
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
