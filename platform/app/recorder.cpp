#include "app/recorder.h"

#include <cstdio>
#include <utility>

#include "app/png.h"
#include "user/message_queue.h"

namespace platform::app {

Recorder::Recorder(const display::HeadlessDisplay& display, std::string directory, int ticks)
    : display_(display), directory_(std::move(directory)), ticks_(ticks) {}

void Recorder::Write(int tick) {
  char name[32];
  std::snprintf(name, sizeof(name), "/frame-%04d.png", tick);
  if (!WritePng(directory_ + name, display_.Width(), display_.Height(), display_.Shown().data())) {
    std::fprintf(stderr, "quarbel: cannot write %s%s\n", directory_.c_str(), name);
    user::EndProgram(1);
  } else if (tick >= ticks_) {
    user::EndProgram(0);
  }
}

}  // namespace platform::app
