// The system's window classes: the controls "button", "static" and "edit", drawn in Windows
// 3.1's look, the dialog class and the class of popup menus.
#pragma once

#include "windows.h"

namespace platform::user {

// The start-up code registers them before WinMain runs.
void RegisterControlClasses();

// Clicks a button as the mouse does: an automatic check box changes its state, then the parent
// gets BN_CLICKED.
void ClickButton(HWND button);

}  // namespace platform::user
