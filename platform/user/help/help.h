// The help engine: WinHelp's requests and the one help window in which it shows topics. The
// window is an ordinary top-level window of the program, owned by no other; a modal loop that
// runs meanwhile hands it its messages like any other window's.
#pragma once

#include <cstdint>

#include "user/help/help_file.h"
#include "windows.h"

namespace platform::user {

inline constexpr char kHelpWindowClass[] = "QuarbelHelp";

// Shows the topic of that context number, which the file has, in the help window, opening and
// activating the window when none is open. False when the window cannot be made.
bool ShowHelpTopic(HelpFile file, std::uint32_t context);
// Closes the help window, if one is open.
void CloseHelpWindow();
// The help window; 0 when none is open.
HWND HelpWindow();

}  // namespace platform::user
