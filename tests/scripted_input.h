// Input as a user makes it, scripted over the headless screen: key and pointer events, keys with
// their characters, typing, clicks, and steps that run one after another on the virtual clock
// while the program waits. The steps run inside the program, so they may call the Windows API to
// look at what it shows.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "display/headless/headless_display.h"
#include "windows.h"

namespace scripted_input {

using platform::display::HeadlessDisplay;
using platform::display::InputEvent;

// A key going down, with the character that it types (0: none), or up.
InputEvent KeyEvent(InputEvent::Kind kind, std::uint16_t vk, unsigned char ch = 0);
// The pointer moving to, or a button going down or up at, a point of the screen.
InputEvent PointerEvent(InputEvent::Kind kind, int x, int y, int button = 0);

// A key pressed and let go, with its character.
void Key(HeadlessDisplay& d, std::uint16_t vk, unsigned char ch = 0);
// A key pressed while a shift key (VK_SHIFT, VK_CONTROL, VK_MENU) is held.
void KeyWith(HeadlessDisplay& d, std::uint16_t shift, std::uint16_t vk, unsigned char ch = 0);
// The key that types a character of Windows ANSI: a letter's capital, a digit or the blank
// itself, and for anything else a key of the keyboard's own (VK_OEM_7).
std::uint16_t KeyOf(unsigned char ch);
// Types a text in Windows ANSI, one key per character.
void Type(HeadlessDisplay& d, std::string_view text);

void MoveMouse(HeadlessDisplay& d, int x, int y);
// The left button, unless told otherwise, pressed and let go at a point of the screen.
void Click(HeadlessDisplay& d, int x, int y, int button = 0);
// Clicks the middle of a window, such as a dialog's control.
void ClickOn(HeadlessDisplay& d, HWND hwnd);

// Steps that run one after another, the first at 500 ms of the clock and each next one a step
// later; on the headless screen a step runs once the program has done all that the one before
// made it do and waits. Unless told not to, each takes a picture of the screen (pictures.h)
// before it runs.
class Steps {
 public:
  enum class Pictures { Take, None };

  explicit Steps(HeadlessDisplay& display, std::uint32_t stepMs = 100,
                 Pictures pictures = Pictures::Take)
      : display_(display), stepMs_(stepMs), pictures_(pictures) {}

  Steps& Then(std::function<void()> step);
  // Steps that make input and nothing else.
  Steps& Key(std::uint16_t vk, unsigned char ch = 0);
  Steps& KeyWith(std::uint16_t shift, std::uint16_t vk, unsigned char ch = 0);
  Steps& Type(std::string text);

  // The clock's time for the next step.
  std::uint32_t Next() const { return time_; }

 private:
  HeadlessDisplay& display_;
  std::uint32_t stepMs_;
  Pictures pictures_;
  std::uint32_t time_ = 500;
};

}  // namespace scripted_input
