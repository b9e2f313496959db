// What a key means to a Windows program: its virtual-key code and the Windows ANSI character it
// types, worked out from the keysyms of the key (those of X11 and of libxkbcommon are one set),
// for every backend whose keyboard speaks keysyms.
#pragma once

#include <cstdint>

namespace platform::display::xkb {

// The virtual-key code of a key. `base` is the keysym of the key without modifiers, `typed` the
// one that the modifiers select: letters, digits and punctuation keys are named by their base
// keysym (Shift+1 is still VK '1'), keypad keys by the typed one, so that they follow Num Lock
// (VK_NUMPAD7 or VK_HOME) as under Windows. 0 for a key that Windows has no code for.
std::uint16_t VirtualKey(std::uint32_t base, std::uint32_t typed);

// The character that the key typing `typed` gives, as TranslateMessage makes it: Enter, Tab,
// Backspace and Esc give their control characters, Ctrl with a letter gives 1 to 26, other keys
// with Ctrl give nothing. 0 when there is no character, or none in code page 1252.
unsigned char KeyCharacter(std::uint32_t typed, bool control);

}  // namespace platform::display::xkb
