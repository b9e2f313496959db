#include "display/x11/keymap.h"

#include <X11/keysym.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <array>
#include <utility>

#include "base/code_page_1252.h"

namespace platform::display::x11 {
namespace {

using KeyPair = std::pair<std::uint32_t, std::uint16_t>;

// Keys named by their keysym alone. The punctuation keys carry the codes that Windows gives them
// on the US layout; the German layout's own keys (umlauts, sharp s, ...) those of the German one.
constexpr std::array kNamedKeys = std::to_array<KeyPair>({
    {XK_BackSpace, 0x08},
    {XK_Tab, 0x09},
    {XK_ISO_Left_Tab, 0x09},
    {XK_Clear, 0x0C},
    {XK_Return, 0x0D},
    {XK_Pause, 0x13},
    {XK_Scroll_Lock, 0x91},
    {XK_Escape, 0x1B},
    {XK_Break, 0x03},
    {XK_Home, 0x24},
    {XK_Left, 0x25},
    {XK_Up, 0x26},
    {XK_Right, 0x27},
    {XK_Down, 0x28},
    {XK_Prior, 0x21},
    {XK_Next, 0x22},
    {XK_End, 0x23},
    {XK_Select, 0x29},
    {XK_Print, 0x2C},
    {XK_Execute, 0x2B},
    {XK_Insert, 0x2D},
    {XK_Delete, 0x2E},
    {XK_Help, 0x2F},
    {XK_Menu, 0x5D},
    {XK_Num_Lock, 0x90},
    {XK_Caps_Lock, 0x14},
    {XK_Shift_L, 0x10},
    {XK_Shift_R, 0x10},
    {XK_Control_L, 0x11},
    {XK_Control_R, 0x11},
    {XK_Alt_L, 0x12},
    {XK_Alt_R, 0x12},
    {XK_Meta_L, 0x12},
    {XK_Meta_R, 0x12},
    {XK_ISO_Level3_Shift, 0x12},
    {XK_Super_L, 0x5B},
    {XK_Super_R, 0x5C},
    {XK_space, 0x20},
    {XK_semicolon, 0xBA},
    {XK_equal, 0xBB},
    {XK_comma, 0xBC},
    {XK_minus, 0xBD},
    {XK_period, 0xBE},
    {XK_slash, 0xBF},
    {XK_grave, 0xC0},
    {XK_bracketleft, 0xDB},
    {XK_backslash, 0xDC},
    {XK_bracketright, 0xDD},
    {XK_apostrophe, 0xDE},
    {XK_udiaeresis, 0xBA},
    {XK_plus, 0xBB},
    {XK_numbersign, 0xBF},
    {XK_odiaeresis, 0xC0},
    {XK_ssharp, 0xDB},
    {XK_asciicircum, 0xDC},
    {XK_dead_circumflex, 0xDC},
    {XK_dead_acute, 0xDD},
    {XK_adiaeresis, 0xDE},
    {XK_less, 0xE2},
});

// The keypad, as its keys type with Num Lock on and off.
constexpr std::array kKeypadKeys = std::to_array<KeyPair>({
    {XK_KP_Space, 0x20},  {XK_KP_Tab, 0x09},       {XK_KP_Enter, 0x0D},    {XK_KP_F1, 0x70},
    {XK_KP_F2, 0x71},     {XK_KP_F3, 0x72},        {XK_KP_F4, 0x73},       {XK_KP_Home, 0x24},
    {XK_KP_Left, 0x25},   {XK_KP_Up, 0x26},        {XK_KP_Right, 0x27},    {XK_KP_Down, 0x28},
    {XK_KP_Prior, 0x21},  {XK_KP_Next, 0x22},      {XK_KP_End, 0x23},      {XK_KP_Begin, 0x0C},
    {XK_KP_Insert, 0x2D}, {XK_KP_Delete, 0x2E},    {XK_KP_Equal, 0xBB},    {XK_KP_Multiply, 0x6A},
    {XK_KP_Add, 0x6B},    {XK_KP_Separator, 0x6C}, {XK_KP_Subtract, 0x6D}, {XK_KP_Decimal, 0x6E},
    {XK_KP_Divide, 0x6F},
});

template <class Value, std::size_t N>
Value Lookup(const std::array<std::pair<std::uint32_t, Value>, N>& table, std::uint32_t key) {
  const auto it = std::find_if(table.begin(), table.end(),
                               [key](const auto& entry) { return entry.first == key; });
  return it == table.end() ? Value{0} : it->second;
}

bool IsKeypad(std::uint32_t keysym) { return keysym >= XK_KP_Space && keysym <= XK_KP_Equal; }
bool IsKeypadDigit(std::uint32_t keysym) { return keysym >= XK_KP_0 && keysym <= XK_KP_9; }

// The Unicode character that a keysym stands for, as libxkbcommon knows it; 0 for function and
// modifier keys, and for the keys that stand for a control character (Delete, Linefeed...): the
// control characters that Windows types are KeyCharacter's own.
char32_t CharacterOf(std::uint32_t keysym) {
  const char32_t c = xkb_keysym_to_utf32(keysym);
  return c < 0x20 || c == 0x7F ? 0 : c;
}

}  // namespace

std::uint16_t VirtualKey(std::uint32_t base, std::uint32_t typed) {
  if (IsKeypad(typed)) {
    if (IsKeypadDigit(typed)) return static_cast<std::uint16_t>(0x60 + (typed - XK_KP_0));
    return Lookup(kKeypadKeys, typed);
  }
  const std::uint32_t key = base != 0 ? base : typed;  // 0: NoSymbol
  if (key >= XK_a && key <= XK_z) return static_cast<std::uint16_t>(key - XK_a + 'A');
  if ((key >= XK_A && key <= XK_Z) || (key >= XK_0 && key <= XK_9)) {
    return static_cast<std::uint16_t>(key);
  }
  if (key >= XK_F1 && key <= XK_F24) return static_cast<std::uint16_t>(0x70 + (key - XK_F1));
  return Lookup(kNamedKeys, key);
}

unsigned char KeyCharacter(std::uint32_t typed, bool control) {
  switch (typed) {
    case XK_Return:
    case XK_KP_Enter:
      return control ? 0x0A : 0x0D;
    case XK_Tab:
    case XK_ISO_Left_Tab:
    case XK_KP_Tab:
      return 0x09;
    case XK_BackSpace:
      return control ? 0x7F : 0x08;
    case XK_Escape:
      return 0x1B;
  }
  if (control) {
    const char32_t c = CharacterOf(typed);
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    return letter || c == '[' || c == '\\' || c == ']' ? static_cast<unsigned char>(c & 0x1F) : 0;
  }
  return cp1252::FromUnicode(CharacterOf(typed));
}

}  // namespace platform::display::x11
