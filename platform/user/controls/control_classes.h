// What the control classes share: their registration and the notifications to the parent.
#pragma once

#include "windows.h"

namespace platform::user {

// A class of controls: its window procedure and the arrow cursor.
void RegisterControlClass(LPCSTR name, WNDPROC proc);

void RegisterButtonClass();
void RegisterStaticClass();
void RegisterEditClass();

// WM_COMMAND to the parent: the control's id in wParam, its handle and the code in lParam.
void Notify(HWND control, WORD code);

}  // namespace platform::user
