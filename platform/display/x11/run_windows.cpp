#include "display/x11/run_windows.h"

#include <X11/Xatom.h>

namespace platform::display::x11 {
namespace {

Atom RunAtom(::Display* display) { return XInternAtom(display, "_QUARBEL_RUN", False); }

}  // namespace

void MarkRun(::Display* display, Window window, long runner) {
  XChangeProperty(display, window, RunAtom(display), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&runner), 1);
}

bool OfRun(::Display* display, Window window, long runner) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  const bool read = XGetWindowProperty(display, window, RunAtom(display), 0, 1, False, XA_CARDINAL,
                                       &type, &format, &count, &after, &data) == Success;
  const bool marked = read && type == XA_CARDINAL && format == 32 && count == 1 &&
                      *reinterpret_cast<const long*>(data) == runner;
  if (data != nullptr) XFree(data);
  return marked;
}

}  // namespace platform::display::x11
