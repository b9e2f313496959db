#include "display/x11/input_grabs.h"

namespace platform::display::x11 {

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
  if (keyboard_) XUngrabKeyboard(display_, CurrentTime);
  if (pointer_) XUngrabPointer(display_, CurrentTime);
  keyboard_ = pointer_ = false;
}

}  // namespace platform::display::x11
