/*
 * Takes and gives up the two grabs, remembering each separately so that a retry asks only for the
 * one still missing.
 */
#include "display/x11/input_grabs.h"

#include <cstdlib>

namespace platform::display::x11 {

std::optional<std::string> WaylandHoldsInput() {
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty counts as no Wayland session.
  if (wayland == nullptr || *wayland == '\0') return std::nullopt;
  return "the X display belongs to a Wayland session, whose compositor gets input whatever an X "
         "program holds";
}

bool InputGrabs::Try() {
  if (!keyboard_) {
    keyboard_ = XGrabKeyboard(display_, root_, ownerEvents_, GrabModeAsync, GrabModeAsync,
                              CurrentTime) == GrabSuccess;
  }
  if (!pointer_) {
    pointer_ = XGrabPointer(display_, root_, ownerEvents_, pointerEvents_, GrabModeAsync,
                            GrabModeAsync, root_, cursor_, CurrentTime) == GrabSuccess;
  }
  return Both();
}

void InputGrabs::Release() {
  // Only grabs that are held are given up. The requests stay in Xlib's buffer until the caller
  // flushes the connection.
  if (keyboard_) XUngrabKeyboard(display_, CurrentTime);
  if (pointer_) XUngrabPointer(display_, CurrentTime);
  keyboard_ = pointer_ = false;
}

}  // namespace platform::display::x11
