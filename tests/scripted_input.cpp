/*
 * Turns keys, characters and clicks into input events and injects them into the headless display.
 * The free functions inject at once, a press before its release, while the Steps methods all go
 * through Then, which puts a closure on the display's clock and moves the time on for the next
 * one.
 */
#include "scripted_input.h"

#include <utility>

#include "pictures.h"

namespace scripted_input {

InputEvent KeyEvent(InputEvent::Kind kind, std::uint16_t vk, unsigned char ch) {
  InputEvent e;
  e.kind = kind;
  e.vk = vk;
  e.ch = ch;
  return e;
}

InputEvent PointerEvent(InputEvent::Kind kind, int x, int y, int button) {
  InputEvent e;
  e.kind = kind;
  e.button = button;
  e.x = x;
  e.y = y;
  return e;
}

void Key(HeadlessDisplay& d, std::uint16_t vk, unsigned char ch) {
  d.Inject(KeyEvent(InputEvent::Kind::KeyDown, vk, ch));
  d.Inject(KeyEvent(InputEvent::Kind::KeyUp, vk));
}

void KeyWith(HeadlessDisplay& d, std::uint16_t shift, std::uint16_t vk, unsigned char ch) {
  d.Inject(KeyEvent(InputEvent::Kind::KeyDown, shift));
  Key(d, vk, ch);
  d.Inject(KeyEvent(InputEvent::Kind::KeyUp, shift));
}

std::uint16_t KeyOf(unsigned char ch) {
  // Shifts a small letter to its capital, so 'q' (0x71) gives 0x71 - 0x61 + 0x41 = 0x51, the code
  // of 'Q'.
  if (ch >= 'a' && ch <= 'z') return static_cast<std::uint16_t>(ch - 'a' + 'A');
  if ((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == ' ') return ch;
  return 0xDE;
}

void Type(HeadlessDisplay& d, std::string_view text) {
  for (char c : text) {
    const auto ch = static_cast<unsigned char>(c);
    Key(d, KeyOf(ch), ch);
  }
}

void MoveMouse(HeadlessDisplay& d, int x, int y) {
  d.Inject(PointerEvent(InputEvent::Kind::MouseMove, x, y));
}

void Click(HeadlessDisplay& d, int x, int y, int button) {
  d.Inject(PointerEvent(InputEvent::Kind::ButtonDown, x, y, button));
  d.Inject(PointerEvent(InputEvent::Kind::ButtonUp, x, y, button));
}

void ClickOn(HeadlessDisplay& d, HWND hwnd) {
  RECT rc;
  GetWindowRect(hwnd, &rc);
  Click(d, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
}

// The closure copies the picture setting and holds only the display by reference, so the Steps
// object may be gone when it runs but the display may not. With the defaults the steps fall at
// 500, 600 and 700 ms.
Steps& Steps::Then(std::function<void()> step) {
  display_.At(time_, [&display = display_, pictures = pictures_, step = std::move(step)] {
    // Taken before the step, the picture shows what the step before it led to.
    if (pictures == Pictures::Take) pictures::Take(display);
    step();
  });
  time_ += stepMs_;
  return *this;
}

Steps& Steps::Key(std::uint16_t vk, unsigned char ch) {
  // The qualified name is needed, since a plain Key here would find the member.
  return Then([&display = display_, vk, ch] { scripted_input::Key(display, vk, ch); });
}

Steps& Steps::KeyWith(std::uint16_t shift, std::uint16_t vk, unsigned char ch) {
  return Then(
      [&display = display_, shift, vk, ch] { scripted_input::KeyWith(display, shift, vk, ch); });
}

Steps& Steps::Type(std::string text) {
  return Then(
      [&display = display_, text = std::move(text)] { scripted_input::Type(display, text); });
}

}  // namespace scripted_input
