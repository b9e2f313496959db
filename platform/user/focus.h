// The active top-level window, the window with the keyboard focus, and the mouse capture.
#pragma once

#include "windows.h"

namespace platform::user {

struct FocusState {
  HWND active;
  HWND focus;
  HWND capture;
  bool appActive = false;
};

// Makes a top-level window the active one; false when the window that is active refused.
bool Activate(HWND hwnd);
// The program gained or lost the keyboard focus of the display.
void ApplicationFocus(bool gained);
// The display gave the program the keyboard focus, in `hwnd` when someone else chose that window
// (0: the active window has it): the window becomes the active one, as a click on it makes it,
// and a window that its modal dialog keeps from input hands that on to the dialog.
void FocusGiven(HWND hwnd);
// A window is going away: the focus, activation and capture leave it. `activateNext` hands the
// activation to its owner or the topmost other window.
void WindowGoing(HWND hwnd, bool activateNext);

}  // namespace platform::user
