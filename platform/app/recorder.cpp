#include "app/recorder.h"

#include <cstdio>

#include "app/png.h"
#include "user/message_queue.h"
#include "user/timers.h"

namespace platform::app {

void RecordFrames(display::HeadlessDisplay& display, std::string directory, int ticks) {
  display.OnFrame([&display, directory, ticks](int tick) {
    char name[32];
    std::snprintf(name, sizeof(name), "/frame-%04d.png", tick);
    if (!WritePng(directory + name, display.Width(), display.Height(), display.Shown().data())) {
      std::fprintf(stderr, "quarbel: cannot write %s%s\n", directory.c_str(), name);
      user::EndProgram(1);
    } else if (tick >= ticks) {
      user::EndProgram(0);
    }
  });
  // A program that waits with no timer still gets its frames, one every tick of the clock.
  display.OnIdle([&display] {
    display.At(display.Now() + user::kTimerResolutionMs, [&display] { display.TickDone(); });
  });
}

}  // namespace platform::app
