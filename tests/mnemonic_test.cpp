// The marks of mnemonics in texts, as menus, buttons, labels and DrawText read them.
#include "gdi/mnemonic.h"

#include <gtest/gtest.h>

#include "case_name.h"

namespace {

struct MarkCase {
  const char* name;
  const char* text;
  const char* shown;
  const char* underlined;  // '^' under each underlined character of `shown`
  unsigned char mnemonic;
};

class Marks : public testing::TestWithParam<MarkCase> {};

TEST_P(Marks, ShowTheTextUnderlineAndChooseAsMenusDo) {
  const MarkCase& c = GetParam();
  const platform::gdi::MarkedText marked = platform::gdi::WithoutMarks(c.text);
  EXPECT_EQ(marked.text, c.shown);
  std::string underlined;
  // Each flag becomes one character, so the comparison also checks that there is one flag for each
  // character shown: "Mi&nimize" gives the eight characters of "Minimize" and a '^' at index 2.
  for (std::uint8_t u : marked.underlined) underlined.push_back(u ? '^' : ' ');
  EXPECT_EQ(underlined, c.underlined);
  // The mnemonic keeps the case that the text has, 'M' for "&Move", and is 0 when no mark chooses
  // a character.
  EXPECT_EQ(platform::gdi::MnemonicOf(c.text), c.mnemonic);
}

// "&&&Both" reads from the left: the first two signs make one plain '&' and the third marks the B,
// hence the '^' at index 1.
INSTANTIATE_TEST_SUITE_P(
    Texts, Marks,
    testing::Values(MarkCase{"None", "Close", "Close", "     ", 0},
                    MarkCase{"First", "&Move", "Move", "^   ", 'M'},
                    MarkCase{"Inside", "Mi&nimize", "Minimize", "  ^     ", 'n'},
                    MarkCase{"DoubleIsAPlainAmpersand", "Fish && Chips", "Fish & Chips",
                             "            ", 0},
                    MarkCase{"MarkAfterADouble", "&&&Both", "&Both", " ^   ", 'B'},
                    MarkCase{"TrailingMarkShows", "Rock&", "Rock&", "     ", 0},
                    MarkCase{"FirstOfTwoMarksChooses", "&One &Two", "One Two", "^   ^  ", 'O'}),
    case_name::CaseName());

}  // namespace
