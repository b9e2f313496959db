// Reading a window's property of one 32-bit value: a window, a number.
#pragma once

#include <optional>

#include "display/x11/xlib.h"

namespace platform::display::x11 {

// The value of the property `name` of `window` when it is one 32-bit value of type `type`;
// nullopt when the window has no such property (or does not exist).
std::optional<unsigned long> PropertyValue(::Display* display, Window window, Atom name, Atom type);

}  // namespace platform::display::x11
