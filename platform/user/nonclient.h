// The non-client area of a window: frame, caption and system-menu box, and what the mouse and
// the system commands do there.
#pragma once

#include "windows.h"

namespace platform::user {

void DrawFrame(HWND hwnd);
LRESULT HitTest(HWND hwnd, int x, int y);
LRESULT SystemCommand(HWND hwnd, WPARAM command, LPARAM lParam);
// Moves the window with the mouse until the button comes up.
void BeginCaptionDrag(HWND hwnd, LPARAM screenPos);

}  // namespace platform::user
