// X key, button and pointer events as the program's input: virtual keys and the characters that
// keys type, a held key's repeats, the shift states, and the buttons in Windows' order. Where an
// event is on the screen (but for keys) and which window it is for are the caller's to fill in.
#pragma once

#include <bitset>
#include <optional>

#include "display/display.h"
#include "display/x11/xlib.h"

namespace platform::display::x11 {

class InputTranslation {
 public:
  // A key pressed or released, at the pointer's place on the root window.
  InputEvent Key(XKeyEvent& key);
  // The left, right or middle button pressed or released; nullopt for the others (the wheel's).
  std::optional<InputEvent> Button(const XButtonEvent& button);
  InputEvent Motion(const XMotionEvent& motion);
  // The keys held as one of the program's windows gets the keyboard (KeymapNotify, which
  // follows FocusIn): while the keyboard was elsewhere, keys may have gone up or down without
  // an event here. KeysHeld, with the shift states that this leaves.
  InputEvent Keymap(const XKeymapEvent& keymap);

  // The shift states as the last event left them.
  KeyState keys() const { return keys_; }

 private:
  void TrackModifiers(unsigned state);

  std::bitset<256> keysDown_;
  KeyState keys_;
};

}  // namespace platform::display::x11
