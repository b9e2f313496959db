// Records what a headless screen shows as PNG frames: frame-0000.png once the first window has
// been shown and erased, then one frame after every timer tick; the program ends after the
// given number of ticks.
#pragma once

#include <string>

#include "display/headless/headless_display.h"

namespace platform::app {

void RecordFrames(display::HeadlessDisplay& display, std::string directory, int ticks);

}  // namespace platform::app
