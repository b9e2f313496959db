// Pictures of the screen while a test runs, for comparing two builds: with QUARBEL_PICTURES=DIR
// set, each call writes the screen as DIR/<TestSuite>.<TestName>-<step>.png, the steps of a test
// numbered from 0. Without it, nothing is written.
#pragma once

#include "display/headless/headless_display.h"

namespace pictures {

void Take(const platform::display::HeadlessDisplay& display);

}  // namespace pictures
