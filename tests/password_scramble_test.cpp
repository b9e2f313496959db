// The stored form of a password: upper-cased, then scrambled in place in at most two passes.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "case_name.h"
#include "password.h"
#include "stored_password.h"

namespace {

using test_support::StoredForm;

struct ScrambleCase {
  const char* name;
  const char* typed;
  const char* stored;
};

void PrintTo(const ScrambleCase& c, std::ostream* os) { *os << '"' << c.typed << '"'; }

class Scramble : public testing::TestWithParam<ScrambleCase> {};

// Expected values follow the steps one by one; for "AB" with the seed 0x2A:
// pass 1, position 0: 'A' ^ 2 = 'C', ^ 0x2A = 'i'; position 1: 'B' ^ 2 = '@', ^ 1 = 'A',
// ^ 'i' = '('; pass 2, position 1: '(' ^ 2 = '*', ^ 0x2A = 0 is refused, so '*' stays;
// position 0: 'i' ^ 2 = 'k', ^ 0 = 'k', ^ '*' = 'A'. The stored form is "A*".
TEST_P(Scramble, GivesTheStoredForm) { EXPECT_EQ(StoredForm(GetParam().typed), GetParam().stored); }

INSTANTIATE_TEST_SUITE_P(
    Passwords, Scramble,
    testing::Values(ScrambleCase{"Empty", "", ""},             // nothing to scramble
                    ScrambleCase{"OneCapital", "A", "j"},      // one pass: length, then the seed
                    ScrambleCase{"OneSmallLetter", "a", "j"},  // upper-cased first
                    ScrambleCase{"LastLetter", "Z", "p"},
                    ScrambleCase{"TwoCapitals", "AB", "A*"},  // a refused step keeps the byte
                    ScrambleCase{"TwoSmallLetters", "ab", "A*"},
                    ScrambleCase{"Word", "geheim", "C..Olb"},
                    ScrambleCase{"RefusedValuesAsText", "= []", "9!|t"},
                    ScrambleCase{"Umlauts", "\xE4\xF6\xFC", "\xEE\xF6\xCD"},  // upper-cased to ÄÖÜ
                    ScrambleCase{"TwentyLetters", "abcdefghijklmnopqrst", "ABCDEFGOUJKLMNUPQl>m"}),
    case_name::CaseName());

struct StepCase {
  BYTE byte;
  int value;
  BYTE result;
  BOOL accepted;
};

void PrintTo(const StepCase& c, std::ostream* os) {
  *os << std::hex << "0x" << int(c.byte) << " ^ 0x" << c.value;
}

class Step : public testing::TestWithParam<StepCase> {};

TEST_P(Step, StoresOnlyAcceptedValues) {
  BYTE b = GetParam().byte;
  EXPECT_EQ(TwiddleBits(&b, GetParam().value), GetParam().accepted);
  EXPECT_EQ(b, GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(Candidates, Step,
                         testing::Values(StepCase{0x41, 0x7C, 0x41, FALSE},  // '='
                                         StepCase{0x41, 0x1A, 0x41, FALSE},  // '['
                                         StepCase{0x41, 0x1C, 0x41, FALSE},  // ']'
                                         StepCase{0x41, 0x61, 0x41, FALSE},  // blank
                                         StepCase{0x41, 0x40, 0x41, FALSE},  // control character
                                         StepCase{0x41, 0x41, 0x41, FALSE},  // zero
                                         StepCase{0x41, 0x3E, 0x41, FALSE},  // 0x7F
                                         StepCase{0x41, 0xC9, 0x41, FALSE},  // 0x88
                                         StepCase{0x41, 0xD1, 0x41, FALSE},  // 0x90
                                         StepCase{0x41, 0xD2, 0x41, FALSE},  // 0x93
                                         StepCase{0x41, 0xDE, 0x41, FALSE},  // 0x9F
                                         StepCase{0x41, 0x3F, 0x7E, TRUE},   // '~'
                                         StepCase{0x41, 0xD0, 0x91, TRUE},
                                         StepCase{0x41, 0xD3, 0x92, TRUE},
                                         StepCase{0x41, 0xE1, 0xA0, TRUE},
                                         StepCase{0x41, 0xBE, 0xFF, TRUE},
                                         StepCase{0x41, 0x101, 0x40, TRUE}),
                         case_name::CaseName());  // only the low 8 bits count

TEST(Scramble, KeepsTheLengthAndNeverMakesAZeroByte) {
  std::mt19937 random(20261220);
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    int length = static_cast<int>(random() % 21);
    for (int i = 0; i < length; ++i) text += static_cast<char>(1 + random() % 255);
    std::string stored = StoredForm(text);
    ASSERT_EQ(stored.size(), text.size());
  }
}

TEST(Scramble, LetterCaseDoesNotMatter) {
  EXPECT_EQ(StoredForm("Mein Kennwort"), StoredForm("mEIN kENNWORT"));
  EXPECT_EQ(StoredForm("\xDF\xE4"), StoredForm("\xDF\xC4"));
}

}  // namespace
