// What the X11 backend makes of a key, in Windows terms: the virtual-key code of the key and the
// Windows ANSI character it types; and the window titles it gives the X server.
#define XK_PUBLISHING
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "display/x11/code_page.h"
#include "display/xkb/keymap.h"

namespace {

using platform::display::xkb::KeyCharacter;
using platform::display::xkb::VirtualKey;

// One key press and what it must give. A keypad key shows why VirtualKey takes both keysyms: the
// base XK_KP_Home gives 0x67 when XK_KP_7 is typed, but 0x24 when XK_KP_Home is.
struct Key {
  // Becomes part of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  std::uint32_t base;   // the key's keysym without modifiers
  std::uint32_t typed;  // the one its modifiers select
  // Kept apart from the keysyms, because Control leaves them as they are: Ctrl+C has XK_c in both
  // fields.
  bool control;
  std::uint16_t vk;
  // 0 when the key types no character, as for the arrows or for one that the ANSI code page lacks.
  unsigned char ch;
};

// GoogleTest finds this overload by the argument's type and prints the name instead of the bytes
// of the struct.
void PrintTo(const Key& key, std::ostream* out) { *out << key.name; }

class KeyMapping : public ::testing::TestWithParam<Key> {};

TEST_P(KeyMapping, GivesTheVirtualKeyAndTheCharacterOfWindows) {
  const Key& key = GetParam();
  EXPECT_EQ(VirtualKey(key.base, key.typed), key.vk);
  EXPECT_EQ(KeyCharacter(key.typed, key.control), key.ch);
}

// The virtual key follows the key and not the character: Shift+1 types '!' but stays '1', and both
// cases of a letter give the capital's code. Control turns a letter into its control code, 'c'
// (0x63) into 0x03, and Enter into 0x0A instead of 0x0D. A Unicode keysym is 0x1000000 plus the
// code point, so 0x10020AC is the euro sign U+20AC and must give the same 0x80 as XK_EuroSign. The
// Cyrillic U+0431 has no place in the code page and gives 0, while its virtual key remains.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyMapping,
    ::testing::Values(Key{"SmallLetter", XK_a, XK_a, false, 'A', 'a'},
                      Key{"CapitalLetter", XK_q, XK_Q, false, 'Q', 'Q'},
                      Key{"ShiftedDigitIsStillTheDigitKey", XK_1, XK_exclam, false, '1', '!'},
                      Key{"Space", XK_space, XK_space, false, 0x20, ' '},
                      Key{"Enter", XK_Return, XK_Return, false, 0x0D, 0x0D},
                      Key{"CtrlEnterIsALineFeed", XK_Return, XK_Return, true, 0x0D, 0x0A},
                      Key{"Tab", XK_Tab, XK_Tab, false, 0x09, 0x09},
                      Key{"ShiftTab", XK_Tab, XK_ISO_Left_Tab, false, 0x09, 0x09},
                      Key{"Backspace", XK_BackSpace, XK_BackSpace, false, 0x08, 0x08},
                      Key{"Escape", XK_Escape, XK_Escape, false, 0x1B, 0x1B},
                      Key{"CtrlLetter", XK_c, XK_c, true, 'C', 0x03},
                      Key{"CtrlDigitTypesNothing", XK_2, XK_2, true, '2', 0},
                      Key{"F1", XK_F1, XK_F1, false, 0x70, 0},
                      Key{"F12", XK_F12, XK_F12, false, 0x7B, 0},
                      Key{"LeftShift", XK_Shift_L, XK_Shift_L, false, 0x10, 0},
                      Key{"RightControl", XK_Control_R, XK_Control_R, false, 0x11, 0},
                      Key{"LeftAlt", XK_Alt_L, XK_Alt_L, false, 0x12, 0},
                      Key{"Left", XK_Left, XK_Left, false, 0x25, 0},
                      Key{"Down", XK_Down, XK_Down, false, 0x28, 0},
                      Key{"Home", XK_Home, XK_Home, false, 0x24, 0},
                      Key{"End", XK_End, XK_End, false, 0x23, 0},
                      Key{"PageUp", XK_Prior, XK_Prior, false, 0x21, 0},
                      Key{"PageDown", XK_Next, XK_Next, false, 0x22, 0},
                      Key{"Insert", XK_Insert, XK_Insert, false, 0x2D, 0},
                      Key{"DeleteTypesNothing", XK_Delete, XK_Delete, false, 0x2E, 0},
                      Key{"KeypadDigitWithNumLock", XK_KP_Home, XK_KP_7, false, 0x67, '7'},
                      Key{"KeypadDigitWithoutNumLock", XK_KP_Home, XK_KP_Home, false, 0x24, 0},
                      Key{"KeypadEnter", XK_KP_Enter, XK_KP_Enter, false, 0x0D, 0x0D},
                      Key{"KeypadPlus", XK_KP_Add, XK_KP_Add, false, 0x6B, '+'},
                      Key{"KeypadComma", XK_KP_Delete, XK_KP_Decimal, false, 0x6E, '.'},
                      Key{"SmallAUmlaut", XK_adiaeresis, XK_adiaeresis, false, 0xDE, 0xE4},
                      Key{"CapitalAUmlaut", XK_adiaeresis, XK_Adiaeresis, false, 0xDE, 0xC4},
                      Key{"SharpS", XK_ssharp, XK_ssharp, false, 0xDB, 0xDF},
                      Key{"EuroWithAltGr", XK_e, XK_EuroSign, false, 'E', 0x80},
                      Key{"EuroAsUnicodeKeysym", XK_e, 0x10020AC, false, 'E', 0x80},
                      Key{"OpeningQuote", XK_2, XK_doublelowquotemark, false, '2', 0x84},
                      Key{"CharacterOutsideTheCodePage", XK_e, 0x1000431, false, 'E', 0}),
    [](const ::testing::TestParamInfo<Key>& info) { return info.param.name; });

TEST(WindowTitle, EuroAndUmlautsReachTheServerAsUtf8AndAsLatin1WhereItHasThem) {
  // The literal is split before the 'a' because that is a hexadecimal digit and would be read as
  // part of the escape \x84.
  const std::string title =
      "Kennw\xF6rter \x80 \x84"
      "a\x93";
  // The bytes 0x80 to 0x9F need the Windows table: 0x80 is U+20AC and becomes E2 82 AC, 0x84 is
  // U+201E, 0x93 is U+201C. 0xF6 is the same code point in Unicode and becomes C3 B6.
  EXPECT_EQ(platform::display::x11::Utf8FromAnsi(title),
            "Kennw\xC3\xB6rter \xE2\x82\xAC \xE2\x80\x9E"
            "a\xE2\x80\x9C");
  // Latin-1 has the o umlaut at the same code but neither the euro sign nor these quotation marks;
  // each of them becomes one '?'.
  EXPECT_EQ(platform::display::x11::Latin1FromAnsi(title), "Kennw\xF6rter ? ?a?");
}

}  // namespace
