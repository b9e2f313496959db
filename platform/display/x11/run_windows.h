// The windows of one run of savers, one saver on each monitor, and of the covers of the process
// that runs them: each carries the process id of that process (_QUARBEL_RUN). A saver puts a
// window of another program back below its own when it comes above them, but not one of its own
// run, so that two savers, or a saver and the covers, do not push each other below for ever.
#pragma once

#include "display/x11/xlib.h"

namespace platform::display::x11 {

// Marks `window` as one of the run of `runner`.
void MarkRun(::Display* display, Window window, long runner);
// Whether `window` carries the mark of `runner`'s run; false for a window that is gone.
bool OfRun(::Display* display, Window window, long runner);

}  // namespace platform::display::x11
