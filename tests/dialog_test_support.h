// Helpers of the scenario tests that look at the program's dialogs: windows by caption, class or
// text, where a window's client area stands, and the pixels of the screen. The input that drives
// the dialogs is scripted_input.h's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "display/headless/headless_display.h"
#include "windows.h"

namespace dialog_test {

using platform::display::HeadlessDisplay;

// The top-level window with this caption, or of this class; 0 when none is there.
HWND WindowTitled(const HeadlessDisplay& d, std::string_view caption);
HWND WindowOfClass(const HeadlessDisplay& d, std::string_view className);

// The window's client area in screen pixels, and the screen's pixels in a rectangle.
RECT ClientOnScreen(HWND hwnd);
std::vector<std::uint32_t> ScreenPixels(const HeadlessDisplay& d, const RECT& area);

// The first child window of a window whose text is this one; 0 when none.
HWND ChildWithText(HWND parent, std::string_view text);

std::string TextOf(HWND hwnd);
// The id of the dialog's default push button, as DM_GETDEFID gives it.
int DefaultIdOf(HWND dialog);

}  // namespace dialog_test
