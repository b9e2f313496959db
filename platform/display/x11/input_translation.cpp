/*
 * Turns X key, button and motion events into InputEvents while keeping two pieces of state: which
 * keycodes are down and which modifiers are held. Each event updates that state, so events must be
 * passed in the order they arrived. A keymap event replaces it wholesale.
 */
#include "display/x11/input_translation.h"

#include <X11/XKBlib.h>

#include <array>

#include "display/xkb/keymap.h"

namespace platform::display::x11 {

InputEvent InputTranslation::Key(XKeyEvent& key) {
  const bool down = key.type == KeyPress;
  KeySym typed = NoSymbol;
  std::array<char, 8> text{};
  // Here `typed` is the keysym with the modifiers applied and `base` the one without: Shift with
  // the A key gives XK_A and XK_a. The text itself is not used.
  XLookupString(&key, text.data(), text.size(), &typed, nullptr);
  const KeySym base = XLookupKeysym(&key, 0);
  InputEvent event{.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp,
                   .vk = xkb::VirtualKey(base, typed),
                   .x = key.x_root,
                   .y = key.y_root};
  const unsigned code = key.keycode & 0xFF;
  if (down) {
    event.ch = xkb::KeyCharacter(typed, (key.state & ControlMask) != 0);
    // Read before the key is marked as down below: a second press with no release between them is
    // a repeat, a first press is not.
    event.repeat = keysDown_[code];
  }
  keysDown_[code] = down;
  // The state is the one before this event: a modifier key changes it itself. AltGr is not Alt:
  // what it types are characters, not system keys.
  TrackModifiers(key.state);
  // Pressing Shift arrives with ShiftMask still clear, and releasing it with the mask still set,
  // so the key's own direction has to override what TrackModifiers just stored.
  switch (base) {
    case XK_Shift_L:
    case XK_Shift_R:
      keys_.shift = down;
      break;
    case XK_Control_L:
    case XK_Control_R:
      keys_.control = down;
      break;
    case XK_Alt_L:
    case XK_Alt_R:
    case XK_Meta_L:
    case XK_Meta_R:
      keys_.alt = down;
      break;
  }
  return event;
}

std::optional<InputEvent> InputTranslation::Button(const XButtonEvent& button) {
  // X numbers the buttons left, middle, right; 4 to 7 are the wheel's.
  constexpr std::array<int, 3> kButtons = {0, 2, 1};
  // Keeps the table index within 0 to 2: Button2, the middle one, becomes 2 and Button3, the right
  // one, becomes 1. Wheel events leave the modifiers untouched.
  if (button.button < Button1 || button.button > Button3) return std::nullopt;
  TrackModifiers(button.state);
  return InputEvent{.kind = button.type == ButtonPress ? InputEvent::Kind::ButtonDown
                                                       : InputEvent::Kind::ButtonUp,
                    .button = kButtons[button.button - Button1]};
}

InputEvent InputTranslation::Motion(const XMotionEvent& motion) {
  TrackModifiers(motion.state);
  return {.kind = InputEvent::Kind::MouseMove};
}

InputEvent InputTranslation::Keymap(const XKeymapEvent& keymap) {
  // Starts from nothing held, so that a key released unnoticed does not stay down and make its
  // next press look like a repeat.
  keys_ = {};
  for (unsigned code = 0; code < keysDown_.size(); ++code) {
    // The vector has one bit for each keycode: code 50 is bit 2 of byte 6.
    keysDown_[code] = (keymap.key_vector[code / 8] & (1 << (code % 8))) != 0;
    if (!keysDown_[code]) continue;
    // The event carries no keysyms, so each held key is looked up in its first group, unshifted,
    // to find the modifiers among them.
    switch (XkbKeycodeToKeysym(keymap.display, static_cast<KeyCode>(code), 0, 0)) {
      case XK_Shift_L:
      case XK_Shift_R:
        keys_.shift = true;
        break;
      case XK_Control_L:
      case XK_Control_R:
        keys_.control = true;
        break;
      case XK_Alt_L:
      case XK_Alt_R:
      case XK_Meta_L:
      case XK_Meta_R:
        keys_.alt = true;
        break;
    }
  }
  return {.kind = InputEvent::Kind::KeysHeld, .keys = keys_};
}

void InputTranslation::TrackModifiers(unsigned state) {
  keys_.shift = (state & ShiftMask) != 0;
  keys_.control = (state & ControlMask) != 0;
  keys_.alt = (state & Mod1Mask) != 0;
}

}  // namespace platform::display::x11
