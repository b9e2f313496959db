/*
 * Turns the keysyms of one key press into a virtual-key code and a character, keeping no state
 * between calls. VirtualKey tries the keypad first, then runs of consecutive keysyms that need
 * only arithmetic, and leaves the rest to a table scan. KeyCharacter settles the control keys by
 * hand, then the Ctrl combinations, and takes what is left through Unicode to code page 1252. In
 * both, the order of the tests decides the result.
 */
#include "display/xkb/keymap.h"

#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <array>
#include <utility>

#include "base/code_page_1252.h"

namespace platform::display::xkb {
namespace {

using KeyPair = std::pair<std::uint32_t, std::uint16_t>;

// Keys named by their keysym alone. The punctuation keys carry the codes that Windows gives them
// on the US layout; the German layout's own keys (umlauts, sharp s, ...) those of the German one.
constexpr std::array kNamedKeys = std::to_array<KeyPair>({
    {XKB_KEY_BackSpace, 0x08},
    {XKB_KEY_Tab, 0x09},
    {XKB_KEY_ISO_Left_Tab, 0x09},
    {XKB_KEY_Clear, 0x0C},
    {XKB_KEY_Return, 0x0D},
    {XKB_KEY_Pause, 0x13},
    {XKB_KEY_Scroll_Lock, 0x91},
    {XKB_KEY_Escape, 0x1B},
    {XKB_KEY_Break, 0x03},
    {XKB_KEY_Home, 0x24},
    {XKB_KEY_Left, 0x25},
    {XKB_KEY_Up, 0x26},
    {XKB_KEY_Right, 0x27},
    {XKB_KEY_Down, 0x28},
    {XKB_KEY_Prior, 0x21},
    {XKB_KEY_Next, 0x22},
    {XKB_KEY_End, 0x23},
    {XKB_KEY_Select, 0x29},
    {XKB_KEY_Print, 0x2C},
    {XKB_KEY_Execute, 0x2B},
    {XKB_KEY_Insert, 0x2D},
    {XKB_KEY_Delete, 0x2E},
    {XKB_KEY_Help, 0x2F},
    {XKB_KEY_Menu, 0x5D},
    {XKB_KEY_Num_Lock, 0x90},
    {XKB_KEY_Caps_Lock, 0x14},
    {XKB_KEY_Shift_L, 0x10},
    {XKB_KEY_Shift_R, 0x10},
    {XKB_KEY_Control_L, 0x11},
    {XKB_KEY_Control_R, 0x11},
    {XKB_KEY_Alt_L, 0x12},
    {XKB_KEY_Alt_R, 0x12},
    {XKB_KEY_Meta_L, 0x12},
    {XKB_KEY_Meta_R, 0x12},
    {XKB_KEY_ISO_Level3_Shift, 0x12},
    {XKB_KEY_Super_L, 0x5B},
    {XKB_KEY_Super_R, 0x5C},
    {XKB_KEY_space, 0x20},
    {XKB_KEY_semicolon, 0xBA},
    {XKB_KEY_equal, 0xBB},
    {XKB_KEY_comma, 0xBC},
    {XKB_KEY_minus, 0xBD},
    {XKB_KEY_period, 0xBE},
    {XKB_KEY_slash, 0xBF},
    {XKB_KEY_grave, 0xC0},
    {XKB_KEY_bracketleft, 0xDB},
    {XKB_KEY_backslash, 0xDC},
    {XKB_KEY_bracketright, 0xDD},
    {XKB_KEY_apostrophe, 0xDE},
    {XKB_KEY_udiaeresis, 0xBA},
    {XKB_KEY_plus, 0xBB},
    {XKB_KEY_numbersign, 0xBF},
    {XKB_KEY_odiaeresis, 0xC0},
    {XKB_KEY_ssharp, 0xDB},
    {XKB_KEY_asciicircum, 0xDC},
    {XKB_KEY_dead_circumflex, 0xDC},
    {XKB_KEY_dead_acute, 0xDD},
    {XKB_KEY_adiaeresis, 0xDE},
    {XKB_KEY_less, 0xE2},
});

// The keypad, as its keys type with Num Lock on and off.
constexpr std::array kKeypadKeys = std::to_array<KeyPair>({
    {XKB_KEY_KP_Space, 0x20},     {XKB_KEY_KP_Tab, 0x09},      {XKB_KEY_KP_Enter, 0x0D},
    {XKB_KEY_KP_F1, 0x70},        {XKB_KEY_KP_F2, 0x71},       {XKB_KEY_KP_F3, 0x72},
    {XKB_KEY_KP_F4, 0x73},        {XKB_KEY_KP_Home, 0x24},     {XKB_KEY_KP_Left, 0x25},
    {XKB_KEY_KP_Up, 0x26},        {XKB_KEY_KP_Right, 0x27},    {XKB_KEY_KP_Down, 0x28},
    {XKB_KEY_KP_Prior, 0x21},     {XKB_KEY_KP_Next, 0x22},     {XKB_KEY_KP_End, 0x23},
    {XKB_KEY_KP_Begin, 0x0C},     {XKB_KEY_KP_Insert, 0x2D},   {XKB_KEY_KP_Delete, 0x2E},
    {XKB_KEY_KP_Equal, 0xBB},     {XKB_KEY_KP_Multiply, 0x6A}, {XKB_KEY_KP_Add, 0x6B},
    {XKB_KEY_KP_Separator, 0x6C}, {XKB_KEY_KP_Subtract, 0x6D}, {XKB_KEY_KP_Decimal, 0x6E},
    {XKB_KEY_KP_Divide, 0x6F},
});

// Scans from the front, so the tables need no sorting. A miss gives 0, which VirtualKey passes on
// as "no code". Several keysyms may share a value, as semicolon and udiaeresis share 0xBA.
template <class Value, std::size_t N>
Value Lookup(const std::array<std::pair<std::uint32_t, Value>, N>& table, std::uint32_t key) {
  const auto it = std::find_if(table.begin(), table.end(),
                               [key](const auto& entry) { return entry.first == key; });
  return it == table.end() ? Value{0} : it->second;
}

// Relies on the keypad keysyms forming one run from KP_Space to KP_Equal, digits included. A digit
// passes this test too, so VirtualKey has to pick the digits out before it consults kKeypadKeys,
// which lacks them.
bool IsKeypad(std::uint32_t keysym) {
  return keysym >= XKB_KEY_KP_Space && keysym <= XKB_KEY_KP_Equal;
}
bool IsKeypadDigit(std::uint32_t keysym) {
  return keysym >= XKB_KEY_KP_0 && keysym <= XKB_KEY_KP_9;
}

// The Unicode character that a keysym stands for, as libxkbcommon knows it; 0 for function and
// modifier keys, and for the keys that stand for a control character (Delete, Linefeed...): the
// control characters that Windows types are KeyCharacter's own.
char32_t CharacterOf(std::uint32_t keysym) {
  const char32_t c = xkb_keysym_to_utf32(keysym);
  return c < 0x20 || c == 0x7F ? 0 : c;
}

}  // namespace

std::uint16_t VirtualKey(std::uint32_t base, std::uint32_t typed) {
  // Only the typed keysym counts here: KP_7 gives 0x60 + 7 = 0x67, while KP_Home gives 0x24. A
  // keypad keysym missing from the table ends as 0, without a second try through base.
  if (IsKeypad(typed)) {
    if (IsKeypadDigit(typed)) return static_cast<std::uint16_t>(0x60 + (typed - XKB_KEY_KP_0));
    return Lookup(kKeypadKeys, typed);
  }
  const std::uint32_t key = base != 0 ? base : typed;  // 0: NoSymbol
  // A letter is coded by its capital: keysym a is 0x61 and becomes 0x41, the same as keysym A
  // below.
  if (key >= XKB_KEY_a && key <= XKB_KEY_z)
    return static_cast<std::uint16_t>(key - XKB_KEY_a + 'A');
  if ((key >= XKB_KEY_A && key <= XKB_KEY_Z) || (key >= XKB_KEY_0 && key <= XKB_KEY_9)) {
    return static_cast<std::uint16_t>(key);
  }
  if (key >= XKB_KEY_F1 && key <= XKB_KEY_F24)
    return static_cast<std::uint16_t>(0x70 + (key - XKB_KEY_F1));
  return Lookup(kNamedKeys, key);
}

unsigned char KeyCharacter(std::uint32_t typed, bool control) {
  // Comes before the Ctrl test because these keys keep a character while Ctrl is held, and because
  // CharacterOf would turn their control characters into 0.
  switch (typed) {
    case XKB_KEY_Return:
    case XKB_KEY_KP_Enter:
      return control ? 0x0A : 0x0D;
    case XKB_KEY_Tab:
    case XKB_KEY_ISO_Left_Tab:
    case XKB_KEY_KP_Tab:
      return 0x09;
    case XKB_KEY_BackSpace:
      return control ? 0x7F : 0x08;
    case XKB_KEY_Escape:
      return 0x1B;
  }
  if (control) {
    const char32_t c = CharacterOf(typed);
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    // The low five bits make the control character: c (0x63) and C (0x43) both give 3, and [
    // (0x5B) gives 0x1B. Ctrl with another character, a digit for instance, yields 0.
    return letter || c == '[' || c == '\\' || c == ']' ? static_cast<unsigned char>(c & 0x1F) : 0;
  }
  return cp1252::FromUnicode(CharacterOf(typed));
}

}  // namespace platform::display::xkb
