// The system's window classes: the controls "button", "static" and "edit", drawn in Windows
// 3.1's look, the dialog class and the class of popup menus; and the one message of the controls
// that only the platform sends.
#pragma once

#include "windows.h"

namespace platform::user {

// The class of dialog windows whose template names none.
inline constexpr char kDialogClass[] = "#32770";

// The start-up code registers them before WinMain runs.
void RegisterControlClasses();

// Clicks a button as the mouse does, without moving the focus: an automatic check box changes
// its state, then the parent gets BN_CLICKED. The platform's own message, which Windows 3.1 does
// not have; it keeps the number that later Windows gave it, free below WM_USER in 3.1's
// numbering, and stays out of the program's windows.h.
inline constexpr UINT BM_CLICK = 0x00F5;

}  // namespace platform::user
