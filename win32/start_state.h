// What the command line has chosen, for the services whose answer depends on it.
#pragma once

#include <windows.h>

namespace win16 {

// The window that owns the settings ("/c:HWND"), which GetActiveWindow gives: under Windows 3.x
// the active window was the system's, the Control Panel's dialog that started the saver.
void SetOwnerWindow(HWND owner);

// The window that a preview ("/p HWND") shows the walk inside; none otherwise.
void SetPreviewParent(HWND parent);
HWND PreviewParent();

}  // namespace win16
