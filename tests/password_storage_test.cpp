// The stored password reads back from the profile file exactly as it was written. The scramble
// may give quotes at both ends of the stored form, which the file's reading would take away:
// "" would read as no password at all, and 'FbpS' as a value that no password matches.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "kernel/profile_file.h"
#include "kernel_test_support.h"
#include "password.h"
#include "stored_password.h"
#include "temp_dir.h"
#include "windows.h"

namespace {

using platform::kernel::ProfileText;
using test_support::StoredForm;

constexpr char kIni[] = "control.ini";
constexpr char kSection[] = "ScreenSaver";
constexpr char kKey[] = "Password";

// The stored form written into a profile that holds an older one, and read back, as the
// functions on the file do it.
std::optional<std::string> WrittenAndRead(const std::string& stored) {
  ProfileText text("[Desktop]\r\nPattern=(None)\r\n[ScreenSaver]\r\nPassword=old\r\n");
  if (text.SetValue(kSection, kKey, stored) == ProfileText::Edit::Invalid) return std::nullopt;
  const std::optional<std::string_view> value = text.Value(kSection, kKey);
  if (!value) return std::nullopt;
  return std::string(*value);
}

struct HazardCase {
  const char* name;
  std::string password;
  std::string stored;  // its scrambled form
};

void PrintTo(const HazardCase& c, std::ostream* os) { *os << c.name; }

class StoredPassword : public testing::TestWithParam<HazardCase> {
 protected:
  test_support::TempDir dir_;
  kernel_test::ScopedEnv windir_{"QUARBEL_WINDIR", dir_.path().c_str()};
};

// Written and read through the files, in the 21-byte buffer of the dialogs; the password-entry
// dialog's comparison then admits the password and refuses an empty entry.
TEST_P(StoredPassword, ReadsBackAsWritten) {
  const HazardCase& c = GetParam();
  ASSERT_EQ(StoredForm(c.password), c.stored);
  kernel_test::WriteBytes(dir_ / kIni, "[ScreenSaver]\r\nPassword=old\r\n");
  ASSERT_EQ(WritePrivateProfileString(kSection, kKey, c.stored.c_str(), kIni), TRUE);
  char buffer[MAX_PASSWORD + 1];
  EXPECT_EQ(GetPrivateProfileString(kSection, kKey, "", buffer, sizeof(buffer), kIni),
            static_cast<int>(c.stored.size()));
  EXPECT_EQ(buffer, c.stored);
  EXPECT_EQ(lstrcmpi(buffer, StoredForm(c.password).c_str()), 0);
  if (!c.password.empty()) {
    EXPECT_NE(lstrcmpi(buffer, StoredForm("").c_str()), 0) << "an empty entry is refused";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Hazards, StoredPassword,
    testing::Values(HazardCase{"PlainLetters", "Geheim", StoredForm("Geheim")},
                    HazardCase{"NoPassword", "", ""},
                    HazardCase{"TwoDoubleQuotesFromBlankAndBang", " !", "\"\""},
                    HazardCase{"TwoDoubleQuotesFromQuoteAndBang", "\"!", "\"\""},
                    HazardCase{"TwoSingleQuotes", "'&", "''"},
                    HazardCase{"ThreeDoubleQuotes", "\"! ", "\"\"\""},
                    HazardCase{"DoubleQuoteInSingleQuotes", "'!%", "'\"'"},
                    HazardCase{"LettersInSingleQuotes", "kcafqt", "'FbpS'"},
                    HazardCase{"LettersInDoubleQuotes", "kmjgdupb", "\"Cg{Q4K\""},
                    HazardCase{"TwentyCharactersInSingleQuotes", "rwj6l8d8cqs0y5yrr8ci",
                               "'_dl(dDuM%.EY@4(TaH'"},
                    // Different quotes at the ends: reading keeps them anyway.
                    HazardCase{"DifferentQuotes", " &", "\"'"}));

// Whether a password's stored form reads back as written.
testing::AssertionResult ReadsBack(const std::string& password) {
  const std::string stored = StoredForm(password);
  const std::optional<std::string> read = WrittenAndRead(stored);
  if (!read) {
    return testing::AssertionFailure()
           << "\"" << password << "\" stored as \"" << stored << "\" is refused";
  }
  if (*read != stored) {
    return testing::AssertionFailure() << "\"" << password << "\" stored as \"" << stored
                                       << "\" reads back as \"" << *read << "\"";
  }
  return testing::AssertionSuccess();
}

// Every password of up to three printable ASCII characters.
TEST(StoredPasswords, OfUpToThreeCharactersAllReadBackAsWritten) {
  ASSERT_TRUE(ReadsBack(""));
  for (char a = 0x20; a <= 0x7E; ++a) {
    ASSERT_TRUE(ReadsBack({a}));
    for (char b = 0x20; b <= 0x7E; ++b) {
      ASSERT_TRUE(ReadsBack({a, b}));
      for (char c = 0x20; c <= 0x7E; ++c) ASSERT_TRUE(ReadsBack({a, b, c}));
    }
  }
}

// Longer passwords of Windows ANSI characters, as the fields take them, from a fixed seed.
TEST(StoredPasswords, OfFourToTwentyCharactersReadBackAsWritten) {
  std::mt19937 random(1992);
  std::uniform_int_distribution<int> length(4, MAX_PASSWORD);
  // The printable characters of code page 1252: 0x20 to 0x7E and 0xA0 to 0xFF.
  constexpr int kAscii = 0x7E - 0x20 + 1;
  std::uniform_int_distribution<int> character(0, kAscii + (0xFF - 0xA0 + 1) - 1);
  for (int i = 0; i < 200000; ++i) {
    std::string password(static_cast<std::size_t>(length(random)), ' ');
    for (char& ch : password) {
      const int k = character(random);
      ch = static_cast<char>(k < kAscii ? 0x20 + k : 0xA0 + (k - kAscii));
    }
    ASSERT_TRUE(ReadsBack(password));
  }
}

}  // namespace
