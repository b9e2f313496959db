/*
 * Asks the server for a single item of a property and accepts it only when the type, the 32-bit
 * format and the count all fit, so an absent property and one of another type both give nullopt.
 */
#include "display/x11/window_property.h"

namespace platform::display::x11 {

std::optional<unsigned long> PropertyValue(::Display* display, Window window, Atom name,
                                           Atom type) {
  Atom actual = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::optional<unsigned long> value;
  // Xlib hands 32-bit values over as longs.
  if (XGetWindowProperty(display, window, name, 0, 1, False, type, &actual, &format, &count, &after,
                         &data) == Success &&
      actual == type && format == 32 && count == 1) {
    value = *reinterpret_cast<const unsigned long*>(data);
  }
  // Xlib may hand over a buffer although the checks above failed.
  if (data != nullptr) XFree(data);
  return value;
}

}  // namespace platform::display::x11
