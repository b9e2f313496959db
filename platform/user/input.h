// Input from the display becomes window messages: key and character messages for the window
// with the focus, mouse messages for the window under the cursor, activation on focus changes.
#pragma once

#include "display/display.h"
#include "windows.h"

namespace platform::user {

void DeliverInput(const display::InputEvent& event);

// The Windows ANSI character that a key message's key produces, carried in the scan-code byte of
// its lParam; 0 for none.
BYTE CharOfKeyMessage(LPARAM lParam);

}  // namespace platform::user
