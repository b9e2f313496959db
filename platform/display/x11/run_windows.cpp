/*
 * Writes and compares a process id held as a window property, under one atom that both functions
 * look up by name.
 */
#include "display/x11/run_windows.h"

#include <X11/Xatom.h>

#include "display/x11/window_property.h"

namespace platform::display::x11 {
namespace {

Atom RunAtom(::Display* display) { return XInternAtom(display, "_QUARBEL_RUN", False); }

}  // namespace

void MarkRun(::Display* display, Window window, long runner) {
  // Xlib takes format 32 data as an array of long, whatever the size of long.
  XChangeProperty(display, window, RunAtom(display), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&runner), 1);
}

bool OfRun(::Display* display, Window window, long runner) {
  return PropertyValue(display, window, RunAtom(display), XA_CARDINAL) ==
         static_cast<unsigned long>(runner);
}

}  // namespace platform::display::x11
