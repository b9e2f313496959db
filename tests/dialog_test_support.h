// Helpers of the scenario tests that drive the program's dialogs: steps that run one after the
// other while the program waits, keys and clicks as a user makes them, and looking windows up.
// The steps run inside the program, so they may call the Windows API to look at what it shows.
#pragma once

#include <cctype>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "display/headless/headless_display.h"
#include "pictures.h"
#include "scenario.h"
#include "windows.h"

namespace dialog_test {

using platform::display::HeadlessDisplay;
using platform::display::InputEvent;

// Steps that run one after another, each once the program has done all that the one before
// made it do and waits for input.
class Steps {
 public:
  explicit Steps(HeadlessDisplay& display) : display_(display) {}
  Steps& Then(std::function<void()> step) {
    display_.At(time_, [&display = display_, step = std::move(step)] {
      pictures::Take(display);
      step();
    });
    time_ += 100;
    return *this;
  }

 private:
  HeadlessDisplay& display_;
  std::uint32_t time_ = 500;
};

// A program that waits for input that no step gives any more has gone wrong: the run ends
// with scenario::kStopped.
void StopWhenIdle(HeadlessDisplay& display);

// A key with its character, as a user types it.
inline void Key(HeadlessDisplay& d, std::uint16_t vk, unsigned char ch = 0) { d.Key(vk, ch); }

// A key pressed while a shift key (VK_SHIFT, VK_CONTROL, VK_MENU) is held.
void KeyWith(HeadlessDisplay& d, std::uint16_t shift, std::uint16_t vk, unsigned char ch = 0);

// Types a text in Windows ANSI, one key per character.
void Type(HeadlessDisplay& d, std::string_view text);

// Clicks the middle of a window, such as a dialog's control.
void ClickOn(HeadlessDisplay& d, HWND hwnd);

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
