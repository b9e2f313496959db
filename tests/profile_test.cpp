// The private profile functions on "control.ini" in a temporary Windows directory: reads as
// Windows reads, writes that change one value and keep every other byte, atomic and serialised.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "kernel_test_support.h"
#include "temp_dir.h"
#include "windows.h"

namespace {

using kernel_test::AsOrdinaryUser;
using kernel_test::ModeOf;
using kernel_test::ReadBytes;
using kernel_test::ScopedEnv;
using kernel_test::WriteBytes;
using test_support::TempDir;

constexpr const char* kIni = "control.ini";
constexpr const char* kSaver = "ScreenSaver.Quarbel";
constexpr const char* kFlag = "PWProtected";

// Points QUARBEL_WINDIR at a fresh directory, so that the bare name in kIni resolves there. Tests
// set up the file's exact bytes with SetIni, call the profile functions, and compare the bytes
// that Ini gives back.
class ProfileTest : public ::testing::Test {
 protected:
  ProfileTest() : windir_("QUARBEL_WINDIR", dir_.path().c_str()) {}

  std::string IniPath() const { return dir_ / kIni; }
  void SetIni(const std::string& bytes) const { WriteBytes(IniPath(), bytes); }
  // The text "<missing>" stands for a file that gave no bytes, so that a comparison fails with
  // readable output instead of an exception from an empty optional.
  std::string Ini() const { return ReadBytes(IniPath()).value_or("<missing>"); }

  // Reads one value and checks that the returned count is the length of the string in the buffer.
  // `size` must be at least 1: with 0 the function writes nothing, and strlen would find no
  // terminator.
  static std::string Get(const char* section, const char* key, const char* def = "<default>",
                         int size = 256, const char* file = kIni) {
    // The buffer has one byte more than the function is told of and starts full of '#', so text
    // that ends in the wrong place makes the count and strlen differ. For "abcdef" and size 4 both
    // are 3.
    std::vector<char> buffer(static_cast<std::size_t>(size) + 1, '#');
    const int n = GetPrivateProfileString(section, key, def, buffer.data(), size, file);
    EXPECT_EQ(n, static_cast<int>(std::strlen(buffer.data())));
    return std::string(buffer.data(), static_cast<std::size_t>(n));
  }

  // A key or section list, its zeros shown as '|'.
  static std::string List(const char* section, int size = 256) {
    std::vector<char> buffer(static_cast<std::size_t>(size), '#');
    const int n = GetPrivateProfileString(section, nullptr, "<default>", buffer.data(), size, kIni);
    EXPECT_GE(n, 0);
    // The count leaves out the last zero, so one more byte is taken to show it. Keys A and B are
    // stored as A, 0, B, 0, 0 with a count of 4, and are shown as "A|B||".
    std::string shown(buffer.data(), static_cast<std::size_t>(n) + 1);  // with the final zero
    for (char& c : shown) {
      if (c == '\0') c = '|';
    }
    return shown;
  }

  // Members are built in the order of their declaration, and windir_ is built from dir_.path(), so
  // dir_ must stay first.
  TempDir dir_;
  ScopedEnv windir_;
  ScopedEnv noXdg_{"XDG_CONFIG_HOME", nullptr};
};

// ---------------------------------------------------------------------------------------------
// Reading: a table of files, each read as Windows reads it.

struct ReadCase {
  using Maker = std::string (*)();
  // A nullptr picks this constructor and leaves `file` empty, which the test takes as no file at
  // all; "" goes to the next one and makes a file of no bytes.
  ReadCase(const char* n, std::nullptr_t, const char* s, const char* k, std::string e)
      : name(n), section(s), key(k), expected(std::move(e)) {}
  ReadCase(const char* n, std::string bytes, const char* s, const char* k, std::string e)
      : name(n), file([bytes] { return bytes; }), section(s), key(k), expected(std::move(e)) {}
  // Takes a function, so that a file of many megabytes is made when its test runs and not when the
  // table is built.
  ReadCase(const char* n, Maker make, const char* s, const char* k, std::string e)
      : name(n), file(make), section(s), key(k), expected(std::move(e)) {}

  const char* name;
  std::function<std::string()> file;  // makes "control.ini"'s bytes (the large ones when
                                      // needed); none: no file
  const char* section;
  const char* key;
  std::string expected;  // "<default>" for the default
};

// A fixed seed gives the same bytes on every run, as the standard lays down the output of mt19937,
// so a failure can be repeated.
std::string Garbage(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  return bytes;
}

// A block takes about 70 bytes, so more than 140,000 sections come before the wanted one, and
// Section12345, which another case looks up, lies well inside the file.
std::string LargeFile() {  // about 10 MB of sections, the wanted one last
  std::string bytes;
  bytes.reserve(11 << 20);
  for (int i = 0; bytes.size() < (10u << 20); ++i) {
    bytes += "[Section" + std::to_string(i) + "]\r\nKey=" + std::to_string(i) +
             "\r\n; a comment line to make the file larger\r\n\r\n";
  }
  return bytes + "[ScreenSaver.Quarbel]\r\nPWProtected=1\r\n";
}

// Puts a line of 1,048,576 characters in three places: before the wanted section, as a value in
// it, and after it as a header that is never closed.
std::string OneMegabyteLines() {
  return std::string(1 << 20, 'x') + "\n[ScreenSaver.Quarbel]\nLong=" + std::string(1 << 20, 'y') +
         "\nPWProtected=1\n" + std::string(1 << 20, '[');
}

// The cases pin down what ends a line and what belongs to a name or value. Quotes go only when the
// same one stands at both ends, and lines are split before quotes are looked at, so a carriage
// return inside quotes leaves "a with its opening quote. A header runs to the last ']' of its
// line, or to the line's end without one. Texts that hold a zero byte are built with an explicit
// length (12 and 9), since a string made from a plain literal would stop at the zero.
std::vector<ReadCase> ReadCases() {
  return {
      {"Missing", nullptr, kSaver, kFlag, "<default>"},
      {"Empty", "", kSaver, kFlag, "<default>"},
      {"Plain", "[ScreenSaver.Quarbel]\r\nPWProtected=1\r\n", kSaver, kFlag, "1"},
      {"SevenIsKept", "[ScreenSaver.Quarbel]\r\nPWProtected=7\r\n", kSaver, kFlag, "7"},
      {"LineFeedsOnly", "[Other]\nA=1\n[ScreenSaver.Quarbel]\nPWProtected=1\n", kSaver, kFlag, "1"},
      {"MixedEndings", "[Other]\r\nA=1\n[ScreenSaver.Quarbel]\r\nX=2\nPWProtected=1\r\nY=3\n",
       kSaver, kFlag, "1"},
      {"NoFinalNewline", "[ScreenSaver.Quarbel]\r\nPWProtected=1", kSaver, kFlag, "1"},
      {"OnlyAHeader", "[ScreenSaver.Quarbel]", kSaver, kFlag, "<default>"},
      {"CaseOfNames", "[screensaver.QUARBEL]\npwPROTECTED=1\n", kSaver, kFlag, "1"},
      {"BlanksAroundEverything", "  [ ScreenSaver.Quarbel ]  \r\n \t PWProtected \t=  1 \t \r\n",
       kSaver, kFlag, "1"},
      {"BlanksInsideTheValue", "[S]\nK=  a  b  \n", "S", "K", "a  b"},
      {"DoubleQuotes", "[S]\nK=\" a b \"\n", "S", "K", " a b "},
      {"SingleQuotes", "[S]\nK='x'\n", "S", "K", "x"},
      {"UnmatchedQuotes", "[S]\nK=\"x'\n", "S", "K", "\"x'"},
      {"OneQuote", "[S]\nK=\"\n", "S", "K", "\""},
      {"EmptyQuotes", "[S]\nK=\"\"\n", "S", "K", ""},
      {"EmptyValue", "[S]\nK=\n", "S", "K", ""},
      {"EqualsInTheValue", "[S]\nK=a=b\n", "S", "K", "a=b"},
      {"DuplicateSectionFirstCounts", "[S]\nK=first\n[T]\nK=t\n[s]\nK=second\n", "S", "K", "first"},
      {"DuplicateSectionLaterKeyIgnored", "[S]\nA=1\n[S]\nK=second\n", "S", "K", "<default>"},
      {"DuplicateKeyFirstCounts", "[S]\nK=first\nk=second\n", "S", "K", "first"},
      {"KeyOfTheNextSection", "[S]\n[T]\nK=1\n", "S", "K", "<default>"},
      {"KeyBeforeAnySection", "K=1\n[S]\n", "S", "K", "<default>"},
      {"CommentIsNoKey", "[S]\n;K=1\n  ; K=2\n", "S", "K", "<default>"},
      {"LineWithoutEquals", "[S]\nK\nK 1\n", "S", "K", "<default>"},
      {"HeaderWithoutBracket", "[S\nK=1\n", "S", "K", "1"},
      {"TextAfterTheHeader", "[S] trailing\nK=1\n", "S", "K", "1"},
      {"LastBracketEndsTheName", "[S]x]\nK=1\n", "S]x", "K", "1"},
      {"NulEndsTheValue", std::string("[S]\nK=ab\0cd\n", 12), "S", "K", "ab"},
      {"NulInTheHeader", std::string("[S\0]\nK=1\n", 9), "S", "K", "1"},
      {"CarriageReturnsOnly", "[S]\rK=1\r", "S", "K", "1"},
      {"CarriageReturnEndsTheValue", "[S]\rK=a\rb=2\r", "S", "K", "a"},
      {"CarriageReturnEndsTheHeader", "[S\rK=1\r", "S", "K", "1"},
      {"CarriageReturnInsideQuotes", "[S]\nK=\"a\rb\"\n", "S", "K", "\"a"},
      {"LineFeedThenCarriageReturn", "[S]\n\rK=1\n\r", "S", "K", "1"},
      {"CarriageReturnsWithoutFinalEnding", "[A]\rX=0\r[S]\rK=1", "S", "K", "1"},
      {"Garbage", ReadCase::Maker([] { return Garbage(100000, 1); }), kSaver, kFlag, "<default>"},
      {"GarbageThenSection", ReadCase::Maker([] {
         // The line feed ends whatever line the random bytes stop in, so that the header stands at
         // the start of a line of its own.
         return Garbage(100000, 2) + "\n[ScreenSaver.Quarbel]\nPWProtected=1\n";
       }),
       kSaver, kFlag, "1"},
      {"NulBytes", std::string(5000, '\0') + "\n[S]\nK=1\n" + std::string(5000, '\0'), "S", "K",
       "1"},
      {"TenMegabytes", LargeFile, kSaver, kFlag, "1"},
      {"TenMegabytesMiddle", LargeFile, "SECTION12345", "key", "12345"},
      {"OneMegabyteLines", OneMegabyteLines, kSaver, kFlag, "1"},
      {"Code page 1252 names", "[Kennwort\xC4nderung]\nGR\xD6SSE=1\n", "kennwort\xE4nderung",
       "gr\xF6sse", "1"},
      // Editors put a UTF-8 byte order mark before the first line; it is no part of it.
      {"ByteOrderMark", "\xEF\xBB\xBF[ScreenSaver.Quarbel]\r\nPWProtected=1\r\n", kSaver, kFlag,
       "1"},
      {"ByteOrderMarkAlone", "\xEF\xBB\xBF", kSaver, kFlag, "<default>"},
      {"ByteOrderMarkOnlyAtTheStart", "[A]\n\xEF\xBB\xBF[ScreenSaver.Quarbel]\nPWProtected=1\n",
       kSaver, kFlag, "<default>"},
      {"TwoByteOrderMarks", "\xEF\xBB\xBF\xEF\xBB\xBF[ScreenSaver.Quarbel]\nPWProtected=1\n",
       kSaver, kFlag, "<default>"},
  };
}

// ProfileTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ProfileRead : public ProfileTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ProfileRead, ReadsAsWindowsDoes) {
  const ReadCase& c = GetParam();
  // The bytes are kept so that the file can be compared with them after the read. Without a maker
  // no file is written, and the read must not create one.
  const std::string bytes = c.file ? c.file() : std::string();
  if (c.file) SetIni(bytes);
  EXPECT_EQ(Get(c.section, c.key), c.expected);
  if (c.file) {
    EXPECT_EQ(Ini(), bytes);  // reading changes nothing
  } else {
    EXPECT_FALSE(kernel_test::Exists(IniPath()));
  }
}

INSTANTIATE_TEST_SUITE_P(Files, ProfileRead, ::testing::ValuesIn(ReadCases()),
                         [](const ::testing::TestParamInfo<ReadCase>& info) {
                           // Test names may hold only letters, digits and underscores, so "Code
                           // page 1252 names" becomes "Code_page_1252_names".
                           std::string name = info.param.name;
                           for (char& c : name) {
                             // The cast is needed because isalnum is undefined for negative values
                             // other than EOF, which a plain char may give.
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

TEST_F(ProfileTest, UnreadableFileReadsAsMissing) {
  SetIni("[ScreenSaver.Quarbel]\nPWProtected=1\n");
  chmod(IniPath().c_str(), 0);
  // Root reads a file whatever its mode, so the check has to run as an ordinary user to meet the
  // refusal.
  EXPECT_TRUE(AsOrdinaryUser(dir_.path(), [] {
    return Get(kSaver, kFlag) == "<default>" && GetPrivateProfileInt(kSaver, kFlag, 0, kIni) == 0;
  }));
}

TEST_F(ProfileTest, DirectoryInTheFilesPlaceReadsAsMissing) {
  mkdir(IniPath().c_str(), 0700);
  EXPECT_EQ(Get(kSaver, kFlag), "<default>");
  EXPECT_EQ(GetPrivateProfileInt(kSaver, kFlag, 3, kIni), 3);
}

TEST_F(ProfileTest, FifoInTheFilesPlaceDoesNotHang) {
  // A blocking open of a FIFO for reading waits for a writer, and none ever comes here; a read
  // that does not guard against this would hang the test.
  ASSERT_EQ(mkfifo(IniPath().c_str(), 0600), 0);
  EXPECT_EQ(Get(kSaver, kFlag), "<default>");
}

TEST_F(ProfileTest, ReadingDoesNotCreateTheWindowsDirectory) {
  const std::string missing = dir_ / "not/yet";
  ScopedEnv windir("QUARBEL_WINDIR", missing.c_str());
  EXPECT_EQ(Get(kSaver, kFlag), "<default>");
  EXPECT_EQ(GetPrivateProfileInt(kSaver, kFlag, 0, kIni), 0);
  // The check is on "not", the upper of the two missing directories, so it fails if either level
  // was made.
  EXPECT_FALSE(kernel_test::Exists(dir_ / "not"));
}

// ---------------------------------------------------------------------------------------------
// GetPrivateProfileString's buffer and lists

TEST_F(ProfileTest, CopiesAtMostSizeLessOneCharacters) {
  SetIni("[S]\nK=abcdef\n");
  // The size counts the terminator: 4 leaves room for "abc", 7 holds "abcdef" exactly, and 1 holds
  // the terminator alone. The default is cut in the same way, "defaults" to "def".
  EXPECT_EQ(Get("S", "K", "", 4), "abc");
  EXPECT_EQ(Get("S", "K", "", 7), "abcdef");
  EXPECT_EQ(Get("S", "K", "", 1), "");
  EXPECT_EQ(Get("S", "missing", "defaults", 4), "def");
  char buffer[4] = "xyz";
  // These calls go past Get, which needs a terminated buffer: with size 0 the old content stays,
  // and a null buffer gives the count 0.
  EXPECT_EQ(GetPrivateProfileString("S", "K", "", buffer, 0, kIni), 0);
  EXPECT_STREQ(buffer, "xyz");  // size 0: nothing written
  EXPECT_EQ(GetPrivateProfileString("S", "K", "", nullptr, 10, kIni), 0);
}

TEST_F(ProfileTest, NullDefaultIsEmpty) {
  // There is no file here, so the default is what counts. The old "xyz" shows that an empty string
  // is really written and the buffer not just left alone.
  char buffer[8] = "xyz";
  EXPECT_EQ(GetPrivateProfileString("S", "K", nullptr, buffer, sizeof buffer, kIni), 0);
  EXPECT_STREQ(buffer, "");
}

TEST_F(ProfileTest, OneMegabyteValue) {
  SetIni(OneMegabyteLines());
  std::vector<char> buffer((2 << 20) + 1);
  // The count must come back whole, although 1,048,576 is far more than 16 bits hold. The second
  // read cuts the same value to 20 characters for a buffer of 21.
  EXPECT_EQ(GetPrivateProfileString(kSaver, "Long", "", buffer.data(), 2 << 20, kIni), 1 << 20);
  EXPECT_EQ(std::string(buffer.data()), std::string(1 << 20, 'y'));
  EXPECT_EQ(Get(kSaver, "Long", "", 21), std::string(20, 'y'));
}

TEST_F(ProfileTest, NullKeyListsTheKeysOfTheFirstSection) {
  SetIni("[S]\nA=1\n; comment\nB=2\na=3\nC\n[T]\nD=4\n[s]\nE=5\n");
  // "a=3" is left out because A is already listed and case does not matter, and C because its line
  // has no '='. E stands in a later section of the same name, and only the first such section is
  // read.
  EXPECT_EQ(List("S"), "A|B||");
  EXPECT_EQ(List("T"), "D||");
  EXPECT_EQ(List("missing"), "<default>|");  // no keys: the default
}

TEST_F(ProfileTest, NullSectionListsTheSections) {
  SetIni("K=0\n[S]\nA=1\n[T]\n[s]\n[  U  ]\n");
  // [s] repeats S in another case and is listed once, the blanks around U are trimmed, and the key
  // before the first header belongs to no section.
  EXPECT_EQ(List(nullptr), "S|T|U||");
  SetIni("");
  // An empty list of sections stays empty, even though List passes a default; a missing section's
  // list of keys, by contrast, gives the default.
  EXPECT_EQ(List(nullptr), "|");
}

TEST_F(ProfileTest, ListsThatDoNotFitEndWithTwoZeros) {
  SetIni("[S]\nAlpha=1\nBeta=2\n");
  std::vector<char> buffer(16, '#');
  // The whole list, Alpha, 0, Beta, 0, 0, takes 12 bytes. In a smaller buffer the last two bytes
  // are kept for zeros and the count is the size less 2: with 9 bytes, seven of the list, "Alpha",
  // 0 and "B". From 12 bytes on the list fits, and the count is 11.
  EXPECT_EQ(GetPrivateProfileString("S", nullptr, "", buffer.data(), 9, kIni), 7);
  EXPECT_EQ(std::string(buffer.data(), 9), std::string("Alpha\0B\0\0", 9));
  EXPECT_EQ(GetPrivateProfileString("S", nullptr, "", buffer.data(), 8, kIni), 6);
  EXPECT_EQ(std::string(buffer.data(), 8), std::string("Alpha\0\0\0", 8));
  EXPECT_EQ(GetPrivateProfileString("S", nullptr, "", buffer.data(), 7, kIni), 5);
  EXPECT_EQ(std::string(buffer.data(), 7), std::string("Alpha\0\0", 7));
  EXPECT_EQ(GetPrivateProfileString("S", nullptr, "", buffer.data(), 2, kIni), 0);
  EXPECT_EQ(std::string(buffer.data(), 2), std::string("\0\0", 2));
  // One byte has no room for two zeros, so it holds a single one.
  EXPECT_EQ(GetPrivateProfileString("S", nullptr, "", buffer.data(), 1, kIni), 0);
  EXPECT_EQ(buffer[0], '\0');
  EXPECT_EQ(GetPrivateProfileString("S", nullptr, "", buffer.data(), 12, kIni), 11);
}

// ---------------------------------------------------------------------------------------------
// GetPrivateProfileInt

struct IntCase {
  const char* value;
  UINT expected;
};

TEST_F(ProfileTest, IntegersReadAsWindowsReadsThem) {
  // Reading takes an optional sign and the digits after it, stops at the first other character,
  // and gives 0 when there are no digits, as in "- 3". The result keeps the low 16 bits: 65536
  // gives 0, 70000 gives 70000 - 65536 = 4464, and -2 gives 65536 - 2 = 65534. Quotes around the
  // number are taken away first.
  const IntCase cases[] = {
      {"0", 0},
      {"1", 1},
      {"7", 7},
      {"7x", 7},
      {"abc", 0},
      {"x7", 0},
      {" 42 ", 42},
      {"+5", 5},
      {"-1", 65535},
      {"-2x", 65534},
      {"65535", 65535},
      {"65536", 0},
      {"70000", 4464},
      {"'7'", 7},
      {"\"12\"", 12},
      {"- 3", 0},
      {"99999999999", static_cast<UINT>(99999999999ull % 4294967296ull)},
  };
  for (const IntCase& c : cases) {
    SetIni(std::string("[ScreenSaver.Quarbel]\r\nPWProtected=") + c.value + "\r\n");
    // None of the expected values is 9, so a value wrongly answered with the default shows up.
    EXPECT_EQ(GetPrivateProfileInt(kSaver, kFlag, 9, kIni), c.expected) << c.value;
  }
}

TEST_F(ProfileTest, MissingIntegersGiveTheDefault) {
  EXPECT_EQ(GetPrivateProfileInt(kSaver, kFlag, 0, kIni), 0);  // no file
  SetIni("[Other]\nPWProtected=1\n");
  EXPECT_EQ(GetPrivateProfileInt(kSaver, kFlag, 0, kIni), 0);  // no section
  SetIni("[ScreenSaver.Quarbel]\nOther=1\n");
  EXPECT_EQ(GetPrivateProfileInt(kSaver, kFlag, 5, kIni), 5);  // no key
  SetIni("[ScreenSaver.Quarbel]\nPWProtected=\n");
  // A key with an empty value counts as missing and gives the default, whereas text that is no
  // number, such as "abc", gives 0.
  EXPECT_EQ(GetPrivateProfileInt(kSaver, kFlag, 5, kIni), 5);  // empty value
  // The default passes through the same 16-bit result, so -1 comes back as 65535.
  EXPECT_EQ(GetPrivateProfileInt(kSaver, kFlag, -1, kIni), 65535);
  EXPECT_EQ(GetPrivateProfileInt(nullptr, kFlag, 4, kIni), 4);
  EXPECT_EQ(GetPrivateProfileInt(kSaver, nullptr, 4, kIni), 4);
}

// ---------------------------------------------------------------------------------------------
// Writing: one value changes, every other byte stays.

const std::string kOddFile =
    "; control.ini of a well-used Windows\r\n"
    "[Desktop]\r\n"
    "Pattern=(None)\r\n"
    "\r\n"
    "[ScreenSaver.Quarbel]\n"
    "  PWProtected = 0  \n"
    "; the saver's own\r\n"
    "Other=x\r\n"
    "stray line\n"
    "\n"
    "[screensaver.quarbel]\r\n"
    "PWProtected=5\r\n"
    "[ScreenSaver]\r\n"
    "Password=\"old\"";

// One call of WritePrivateProfileString with the whole file before and after it. Both texts are
// std::string because some of them hold zero bytes.
struct WriteCase {
  const char* name;
  std::string before;
  const char* section;
  const char* key;    // NULL deletes the section
  const char* value;  // NULL deletes the key
  std::string after;
};

// kOddFile gathers what a careless rewrite would lose: mixed line endings, blanks around a value,
// a comment, a stray line, a second section of the same name in another case, and a quoted last
// value without a line ending. A case on it changes a single spot, and the expected text spells
// out all the rest.
std::vector<WriteCase> WriteCases() {
  // A new key goes after the last key line of the first matching section, ahead of stray or blank
  // lines, or straight after the header when there are no keys. After an unterminated last line an
  // ending is added first and the new key is left unterminated: "[A]" becomes "[A]", CR LF, "K=1".
  // A new section's two lines are both ended, with CR LF in an empty file. A value that reading
  // would trim or unquote gets one more pair of double quotes, so two double quotes are written as
  // four.
  return {
      {"ReplacesTheValueInPlace", kOddFile, kSaver, kFlag, "1",
       "; control.ini of a well-used Windows\r\n[Desktop]\r\nPattern=(None)\r\n\r\n"
       "[ScreenSaver.Quarbel]\n  PWProtected = 1  \n; the saver's own\r\nOther=x\r\nstray line\n"
       "\n[screensaver.quarbel]\r\nPWProtected=5\r\n[ScreenSaver]\r\nPassword=\"old\""},
      {"ReplacesAQuotedValueAtTheEnd", kOddFile, "SCREENSAVER", "password", "N\xE4W",
       "; control.ini of a well-used Windows\r\n[Desktop]\r\nPattern=(None)\r\n\r\n"
       "[ScreenSaver.Quarbel]\n  PWProtected = 0  \n; the saver's own\r\nOther=x\r\nstray line\n"
       "\n[screensaver.quarbel]\r\nPWProtected=5\r\n[ScreenSaver]\r\nPassword=N\xE4W"},
      {"AddsAKeyAfterTheLastKeyLine", kOddFile, kSaver, "New", "v",
       "; control.ini of a well-used Windows\r\n[Desktop]\r\nPattern=(None)\r\n\r\n"
       "[ScreenSaver.Quarbel]\n  PWProtected = 0  \n; the saver's own\r\nOther=x\r\nNew=v\r\n"
       "stray line\n\n[screensaver.quarbel]\r\nPWProtected=5\r\n[ScreenSaver]\r\n"
       "Password=\"old\""},
      {"AddsAKeyAfterAnUnterminatedLastLine", kOddFile, "ScreenSaver", "New", "v",
       kOddFile + "\r\nNew=v"},
      {"AddsASectionWithTheDominantEnding", kOddFile, "New Section", "Key", "1",
       kOddFile + "\r\n[New Section]\r\nKey=1\r\n"},
      {"AddsASectionToLineFeedFile", "[A]\nB=1\n", "C", "D", "2", "[A]\nB=1\n[C]\nD=2\n"},
      {"AddsAKeyToAnEmptySection", "[A]\r\n[B]\n", "A", "K", "1", "[A]\r\nK=1\r\n[B]\n"},
      {"AddsAKeyToAHeaderAtTheEnd", "[A]", "A", "K", "1", "[A]\r\nK=1"},
      {"WritesIntoAnEmptyFile", "", kSaver, kFlag, "1",
       "[ScreenSaver.Quarbel]\r\nPWProtected=1\r\n"},
      {"WritesAnEmptyValue", "[A]\nK=1\n", "A", "K", "", "[A]\nK=\n"},
      {"FillsAnEmptyValue", "[A]\nK =  \n", "A", "K", "x", "[A]\nK =  x\n"},
      {"ChangesOnlyTheFirstDuplicateKey", "[A]\nK=1\nK=2\n", "A", "k", "3", "[A]\nK=3\nK=2\n"},
      {"KeepsGarbageAround", "\xFF\xFE\x01\n[A]\n" + std::string("\0\0\n", 3) + "[A]\nK=1\n\x80",
       "A", "K", "2", "\xFF\xFE\x01\n[A]\nK=2\n" + std::string("\0\0\n", 3) + "[A]\nK=1\n\x80"},
      {"DeletesAKey", "[A]\r\nK=1\r\nL=2\r\n", "A", "K", nullptr, "[A]\r\nL=2\r\n"},
      {"DeletesALastKeyWithoutNewline", "[A]\r\nK=1", "A", "K", nullptr, "[A]\r\n"},
      {"DeletingAMissingKeyChangesNothing", "[A]\nK=1\n", "A", "X", nullptr, "[A]\nK=1\n"},
      {"DeletesTheFirstSection", "[A]\nK=1\n;c\n[B]\nL=2\n[a]\nM=3\n", "A", nullptr, nullptr,
       "[B]\nL=2\n[a]\nM=3\n"},
      // Values that reading would trim or unquote go inside one more pair of double quotes.
      {"QuotesAValueInDoubleQuotes", "[A]\nK=1\n", "A", "K", "\"\"", "[A]\nK=\"\"\"\"\n"},
      {"QuotesAValueInSingleQuotes", "[A]\nK=1\n", "A", "K", "'FbpS'", "[A]\nK=\"'FbpS'\"\n"},
      {"QuotesANewKeysValue", "[A]\r\n", "A", "K", "''", "[A]\r\nK=\"''\"\r\n"},
      {"QuotesANewSectionsValue", "", "A", "K", "'x'", "[A]\r\nK=\"'x'\"\r\n"},
      {"QuotesALeadingBlank", "[A]\nK=1\n", "A", "K", " x", "[A]\nK=\" x\"\n"},
      {"QuotesATrailingTab", "[A]\nK=1\n", "A", "K", "x\t", "[A]\nK=\"x\t\"\n"},
      {"LeavesUnmatchedQuotes", "[A]\nK=1\n", "A", "K", "\"x'", "[A]\nK=\"x'\n"},
      {"LeavesOneQuote", "[A]\nK=1\n", "A", "K", "'", "[A]\nK='\n"},
      {"LeavesInnerQuotes", "[A]\nK=1\n", "A", "K", "a\"b\"c", "[A]\nK=a\"b\"c\n"},
      {"ReplacesAQuotedFormThatReadsAsTheValue", "[A]\nK='x'\n", "A", "K", "x", "[A]\nK=x\n"},
      {"KeepsAByteOrderMark", "\xEF\xBB\xBF[A]\r\nK=1\r\n", "a", "k", "2",
       "\xEF\xBB\xBF[A]\r\nK=2\r\n"},
      {"AddsAKeyAfterAByteOrderMarkAndHeader", "\xEF\xBB\xBF[A]\n", "A", "K", "1",
       "\xEF\xBB\xBF[A]\nK=1\n"},
      {"AddsASectionAfterAByteOrderMarkAlone", "\xEF\xBB\xBF", "A", "K", "1",
       "\xEF\xBB\xBF[A]\r\nK=1\r\n"},
      {"DeletesTheFirstSectionButNotTheByteOrderMark", "\xEF\xBB\xBF[A]\nK=1\n[B]\nL=2\n", "A",
       nullptr, nullptr, "\xEF\xBB\xBF[B]\nL=2\n"},
      // Lone carriage returns end lines as line feeds do.
      {"AddsAKeyAfterAnUnterminatedLineOfCarriageReturns", "[A]\rK=1", "A", "New", "v",
       "[A]\rK=1\rNew=v"},
      {"AddsASectionAfterAnUnterminatedLineOfCarriageReturns", "[A]\rK=1", "B", "L", "2",
       "[A]\rK=1\r[B]\rL=2\r"},
      {"DeletesAKeyEndedByACarriageReturn", "[A]\rK=1\rL=2\r", "A", "K", nullptr, "[A]\rL=2\r"},
      {"DeletesASectionOfCarriageReturns", "[A]\rK=1\r[B]\rL=2\r", "A", nullptr, nullptr,
       "[B]\rL=2\r"},
      {"ReplacesTheValueBeforeACarriageReturnAndLineFeedPair", "[A]\rK=1\n\r[B]\r", "A", "K", "2",
       "[A]\rK=2\n\r[B]\r"},
  };
}

class ProfileWrite : public ProfileTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(ProfileWrite, ChangesOneValueAndNothingElse) {
  const WriteCase& c = GetParam();
  SetIni(c.before);
  EXPECT_EQ(WritePrivateProfileString(c.section, c.key, c.value, kIni), TRUE);
  EXPECT_EQ(Ini(), c.after);
  // A deletion has no value to read back, and a null pointer cannot be compared with a string. For
  // the others this shows that any quotes added on writing come off again on reading.
  if (c.key && c.value) {
    EXPECT_EQ(Get(c.section, c.key), c.value);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, ProfileWrite, ::testing::ValuesIn(WriteCases()),
                         [](const ::testing::TestParamInfo<WriteCase>& info) {
                           return std::string(info.param.name);
                         });

// ---------------------------------------------------------------------------------------------
// Line endings: CRLF, LF and a lone CR each end a line, in one file as in another; a write keeps
// the endings that are there and gives a new line the ending of its neighbours.

struct EndingCase {
  const char* name;
  // Given out by line number modulo the count: CR, CR LF, CR, LF over eight lines makes four CR,
  // two CR LF and two LF, so CR is the most frequent.
  std::vector<const char*> endings;  // of the lines in turn, over and over
  const char* dominant;              // the ending of a new section's lines
};

// A profile file as lines and their endings, so that a test can change a line and keep the rest.
using Lines = std::vector<std::pair<std::string, std::string>>;

std::string Joined(const Lines& lines) {
  std::string text;
  for (const auto& [line, ending] : lines) text += line + ending;
  return text;
}

// LineEndings finds lines by position: it changes index 4, the flag, and puts a new line at index
// 6, behind "Other = x ". Lines added or moved here need those numbers changed too.
Lines EndedLines(const std::vector<const char*>& endings) {
  const std::vector<std::string> lines = {
      "; settings",    "[Desktop]",  "Pattern=(None)", "[ScreenSaver.Quarbel]",
      "PWProtected=1", "Other = x ", "[ScreenSaver]",  "Password=Q*?Wo2",
  };
  Lines ended;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    ended.emplace_back(lines[i], endings[i % endings.size()]);
  }
  return ended;
}

class LineEndings : public ProfileTest, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(LineEndings, EndLinesOnReadingAndStayOnWriting) {
  const Lines before = EndedLines(GetParam().endings);
  SetIni(Joined(before));
  EXPECT_EQ(GetPrivateProfileInt(kSaver, kFlag, 0, kIni), 1u);
  // The line is "Other = x ", so this also shows that blanks are trimmed under each kind of
  // ending, and that no part of the ending sticks to the value.
  EXPECT_EQ(Get(kSaver, "Other"), "x");
  EXPECT_EQ(Get("ScreenSaver", "Password"), "Q*?Wo2");
  EXPECT_EQ(List(kSaver), "PWProtected|Other||");
  EXPECT_EQ(List(nullptr), "Desktop|ScreenSaver.Quarbel|ScreenSaver||");

  Lines changed = before;
  changed[4].first = "PWProtected=0";
  EXPECT_EQ(WritePrivateProfileString(kSaver, kFlag, "0", kIni), TRUE);
  EXPECT_EQ(Ini(), Joined(changed));

  // The new key belongs behind the section's last key line, index 5, and takes over that line's
  // ending, even where other endings are more frequent in the file.
  changed.insert(changed.begin() + 6, {"New=v", changed[5].second});
  EXPECT_EQ(WritePrivateProfileString(kSaver, "New", "v", kIni), TRUE);
  EXPECT_EQ(Ini(), Joined(changed));

  // The section is added after New=v, whose ending already counts. In the two cases with four
  // endings of each kind, New=v copies the second kind and makes it five against four.
  const std::string eol = GetParam().dominant;
  EXPECT_EQ(WritePrivateProfileString("Added", "Key", "1", kIni), TRUE);
  EXPECT_EQ(Ini(), Joined(changed) + "[Added]" + eol + "Key=1" + eol);
  EXPECT_EQ(Get("Added", "Key"), "1");
  EXPECT_EQ(Get(kSaver, "New"), "v");
}

INSTANTIATE_TEST_SUITE_P(
    Files, LineEndings,
    ::testing::Values(EndingCase{"Crlf", {"\r\n"}, "\r\n"}, EndingCase{"Lf", {"\n"}, "\n"},
                      EndingCase{"Cr", {"\r"}, "\r"},
                      EndingCase{"MixedMostlyCr", {"\r", "\r\n", "\r", "\n"}, "\r"},
                      EndingCase{"MixedMostlyLf", {"\n", "\r", "\n", "\r\n"}, "\n"},
                      EndingCase{"CrAndLfAsMany", {"\r", "\n"}, "\n"},
                      EndingCase{"CrlfAndCrAsMany", {"\r", "\r\n"}, "\r\n"}),
    [](const ::testing::TestParamInfo<EndingCase>& info) { return std::string(info.param.name); });

TEST_F(ProfileTest, WriteCreatesTheFileReadableByItsOwnerOnly) {
  EXPECT_EQ(WritePrivateProfileString(kSaver, kFlag, "1", kIni), TRUE);
  EXPECT_EQ(Ini(), "[ScreenSaver.Quarbel]\r\nPWProtected=1\r\n");
  EXPECT_EQ(ModeOf(IniPath()), 0600u);
  EXPECT_EQ(GetPrivateProfileInt(kSaver, kFlag, 0, kIni), 1u);
}

TEST_F(ProfileTest, WriteKeepsTheModeOfAnExistingFile) {
  SetIni("[A]\nK=1\n");
  chmod(IniPath().c_str(), 0644);
  EXPECT_EQ(WritePrivateProfileString("A", "K", "2", kIni), TRUE);
  // The write puts a new file in the old one's place, so the mode has to be carried over;
  // otherwise it would fall to the 0600 of a newly created file.
  EXPECT_EQ(ModeOf(IniPath()), 0644u);
  EXPECT_EQ(Ini(), "[A]\nK=2\n");
}

TEST_F(ProfileTest, WriteLeavesNoTemporaryFiles) {
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(WritePrivateProfileString("A", "K", std::to_string(i).c_str(), kIni), TRUE);
  }
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  // The lock file stays behind on purpose of the check: it is the one extra name allowed, while
  // temporary files must be gone. Sorting is needed because a directory is listed in no particular
  // order.
  EXPECT_EQ(names, (std::vector<std::string>{"control.ini", "control.ini.lock"}));
}

// Only the temporary files of these writes are leftovers; files of similar names are the user's.
TEST_F(ProfileTest, WriteRemovesLeftoverTemporaryFilesAndNothingElse) {
  SetIni("[A]\nK=1\n");
  // A leftover is named ".control.ini.quarbel-write-" and exactly six letters or digits. These
  // names just miss that: too short, a dot among the six, too long, another file's name, or no
  // leading dot.
  const std::vector<std::string> kept = {".control.ini.backup",
                                         ".control.ini.quarbel-write-abc",
                                         ".control.ini.quarbel-write-ab.def",
                                         ".control.ini.quarbel-write-abcdefg",
                                         ".other.ini.quarbel-write-Ab12Cd",
                                         "control.ini.quarbel-write-Ab12Cd"};
  for (const std::string& name : kept) WriteBytes(dir_ / name, "mine");
  // This directory's name fits the pattern, but only files are removed, so it is expected to stay.
  mkdir((dir_ / ".control.ini.quarbel-write-Dir123").c_str(), 0700);
  for (const char* leftover :
       {".control.ini.quarbel-write-Ab12Cd", ".control.ini.quarbel-write-000000"}) {
    WriteBytes(dir_ / leftover, "[A]\nK=half");
  }
  EXPECT_EQ(WritePrivateProfileString("A", "K", "2", kIni), TRUE);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
    names.push_back(entry.path().filename().string());
  }
  std::vector<std::string> expected = kept;
  expected.insert(expected.end(),
                  {".control.ini.quarbel-write-Dir123", "control.ini", "control.ini.lock"});
  std::sort(names.begin(), names.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);
  for (const std::string& name : kept) EXPECT_EQ(ReadBytes(dir_ / name), "mine") << name;
}

TEST_F(ProfileTest, WriteOfTheSameValueLeavesTheFileAsItIs) {
  SetIni("[A]\nK=1\n");
  struct stat before {};
  stat(IniPath().c_str(), &before);
  EXPECT_EQ(WritePrivateProfileString("A", "K", "1", kIni), TRUE);
  struct stat after {};
  stat(IniPath().c_str(), &after);
  // Replacing the file would put another inode under its name, so an equal number shows that a
  // write without a change did not touch it.
  EXPECT_EQ(before.st_ino, after.st_ino);
}

TEST_F(ProfileTest, WriteThroughASymbolicLinkKeepsTheLink) {
  const std::string real = dir_ / "real.ini";
  WriteBytes(real, "[A]\nK=1\n");
  ASSERT_EQ(symlink(real.c_str(), IniPath().c_str()), 0);
  EXPECT_EQ(WritePrivateProfileString("A", "K", "2", kIni), TRUE);
  struct stat st {};
  // lstat looks at the link itself, where stat would follow it. A rename onto the link's own path
  // would leave a regular file there, and real.ini would keep the old value.
  ASSERT_EQ(lstat(IniPath().c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(ReadBytes(real), "[A]\nK=2\n");
}

TEST_F(ProfileTest, ValuesAndNamesThatTheFileCannotHoldAreRefused) {
  SetIni("[A]\nK=1\n");
  // Each refused text would read back as something else: a line feed starts a new line, '=' ends
  // the key early, ';' makes a comment and '[' a header. An empty key, a null section with a key,
  // and an empty file name are refused as well.
  EXPECT_EQ(WritePrivateProfileString("A", "K", "two\nlines", kIni), FALSE);
  EXPECT_EQ(WritePrivateProfileString("A", "K=", "1", kIni), FALSE);
  EXPECT_EQ(WritePrivateProfileString("A", "", "1", kIni), FALSE);
  EXPECT_EQ(WritePrivateProfileString("A", ";K", "1", kIni), FALSE);
  EXPECT_EQ(WritePrivateProfileString("A", "[K", "1", kIni), FALSE);
  EXPECT_EQ(WritePrivateProfileString("A\r\n[B]", "K", "1", kIni), FALSE);
  EXPECT_EQ(WritePrivateProfileString(nullptr, "K", "1", kIni), FALSE);
  EXPECT_EQ(WritePrivateProfileString("A", "K", "1", ""), FALSE);
  EXPECT_EQ(Ini(), "[A]\nK=1\n");
  EXPECT_EQ(WritePrivateProfileString(nullptr, nullptr, nullptr, kIni), TRUE);  // flush
}

TEST_F(ProfileTest, DeletingFromAMissingFileCreatesNothing) {
  const std::string missing = dir_ / "not/yet";
  ScopedEnv windir("QUARBEL_WINDIR", missing.c_str());
  // Deleting what is not there counts as success, and neither the file nor its directories are
  // made for it.
  EXPECT_EQ(WritePrivateProfileString("A", "K", nullptr, kIni), TRUE);
  EXPECT_EQ(WritePrivateProfileString("A", nullptr, nullptr, kIni), TRUE);
  EXPECT_FALSE(kernel_test::Exists(dir_ / "not"));
}

TEST_F(ProfileTest, PathWithSlashIsUsedAsItIs) {
  const std::string path = dir_ / "elsewhere.ini";
  EXPECT_EQ(WritePrivateProfileString("A", "K", "1", path.c_str()), TRUE);
  EXPECT_EQ(ReadBytes(path), "[A]\r\nK=1\r\n");
  EXPECT_EQ(Get("A", "K", "", 256, path.c_str()), "1");
  // The name with a slash is not looked up in the Windows directory, so no control.ini appears
  // there either.
  EXPECT_FALSE(kernel_test::Exists(IniPath()));
}

// ---------------------------------------------------------------------------------------------
// Failed writes leave the old file whole.

TEST_F(ProfileTest, WriteIntoAReadOnlyDirectoryFails) {
  SetIni(kOddFile);
  // Without write permission on the directory, neither the temporary file nor the replacement can
  // be made. Root would not be stopped by the mode, hence the ordinary user.
  chmod(dir_.path().c_str(), 0555);
  EXPECT_TRUE(AsOrdinaryUser(
      dir_.path(), [] { return WritePrivateProfileString(kSaver, kFlag, "1", kIni) == FALSE; }));
  // Removing a directory's entries takes write permission on it, so the permission is given back
  // before the test ends.
  chmod(dir_.path().c_str(), 0700);
  EXPECT_EQ(Ini(), kOddFile);
}

TEST_F(ProfileTest, WriteIntoAReadOnlyFileFails) {
  SetIni(kOddFile);
  // Replacing a file by rename asks only for the directory's permission, so mode 0444 would not
  // stop it by itself; the write has to respect the file's own mode.
  chmod(IniPath().c_str(), 0444);
  EXPECT_TRUE(AsOrdinaryUser(
      dir_.path(), [] { return WritePrivateProfileString(kSaver, kFlag, "1", kIni) == FALSE; }));
  EXPECT_EQ(Ini(), kOddFile);
  EXPECT_EQ(ModeOf(IniPath()), 0444u);
}

TEST_F(ProfileTest, WriteIntoAnUnreadableFileFails) {
  SetIni(kOddFile);
  // The file may be written but not read. The write must then fail, because it could not keep the
  // other bytes and would replace the file with one that holds only the new value.
  chmod(IniPath().c_str(), 0200);
  EXPECT_TRUE(AsOrdinaryUser(
      dir_.path(), [] { return WritePrivateProfileString(kSaver, kFlag, "1", kIni) == FALSE; }));
  chmod(IniPath().c_str(), 0600);
  EXPECT_EQ(Ini(), kOddFile);
}

TEST_F(ProfileTest, WriteIntoAMissingDirectoryFails) {
  const std::string path = dir_ / "missing/control.ini";
  EXPECT_EQ(WritePrivateProfileString("A", "K", "1", path.c_str()), FALSE);
  // A directory named in the path is not created, unlike the default Windows directory, which the
  // first write makes.
  EXPECT_FALSE(kernel_test::Exists(dir_ / "missing"));
}

TEST_F(ProfileTest, WriteIntoADirectoryFails) {
  mkdir(IniPath().c_str(), 0700);
  EXPECT_EQ(WritePrivateProfileString("A", "K", "1", kIni), FALSE);
  struct stat st {};
  EXPECT_EQ(stat(IniPath().c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
}

// A link from the profile file to anything but a regular file: the write fails before it takes
// its lock, so that no lock file is made beside the link's target.
TEST_F(ProfileTest, WriteThroughALinkToSomethingElseThanAFileFails) {
  const std::filesystem::path elsewhere = dir_ / "elsewhere";
  ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
  ASSERT_EQ(mkfifo((elsewhere / "fifo").c_str(), 0600), 0);
  ASSERT_EQ(mkdir((elsewhere / "directory").c_str(), 0700), 0);
  // A file of this name may already be on the machine, so its absence is only asserted when it was
  // absent before.
  const bool devNullLockExisted = kernel_test::Exists("/dev/null.lock");
  for (const std::string& target : {(elsewhere / "fifo").string(),
                                    (elsewhere / "directory").string(), std::string("/dev/null")}) {
    SCOPED_TRACE(target);
    // Takes away the link of the previous round, not its target; in the first round there is
    // nothing to remove, which is no error.
    std::filesystem::remove(IniPath());
    ASSERT_EQ(symlink(target.c_str(), IniPath().c_str()), 0);
    EXPECT_EQ(WritePrivateProfileString(kSaver, kFlag, "1", kIni), FALSE);
    // A null value asks for a deletion. It succeeds on a missing file, but must fail here, where
    // the target cannot be read as a profile.
    EXPECT_EQ(WritePrivateProfileString(kSaver, kFlag, nullptr, kIni), FALSE);
    EXPECT_FALSE(kernel_test::Exists(IniPath() + ".lock"));
  }
  if (!devNullLockExisted) {
    EXPECT_FALSE(kernel_test::Exists("/dev/null.lock"));
  }
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(elsewhere)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  // The same two names as at the start: neither a lock nor a temporary file was made beside the
  // targets.
  EXPECT_EQ(names, (std::vector<std::string>{"directory", "fifo"}));
}

TEST_F(ProfileTest, WriteBelowAFileFails) {
  SetIni("[A]\n");
  const std::string path = IniPath() + "/inner.ini";
  EXPECT_EQ(WritePrivateProfileString("A", "K", "1", path.c_str()), FALSE);
  EXPECT_EQ(Ini(), "[A]\n");
}

TEST_F(ProfileTest, WriteOnAFullDiskFailsAndKeepsTheOldFile) {
  // A file size limit stands in for a full disk: the temporary file cannot be written whole.
  const std::string before = kOddFile + std::string(8000, ';') + "\n";
  SetIni(before);
  // The limit is set in a child because it would otherwise hold for all later tests; an ordinary
  // process cannot raise its hard limit again.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // By default SIGXFSZ kills the process at the limit. Ignored, it lets the write call fail with
    // an error, as on a full disk.
    signal(SIGXFSZ, SIG_IGN);
    // The file has more than 8000 bytes, so a limit of 4096 stops the new copy partway.
    const rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    const BOOL written = WritePrivateProfileString(kSaver, kFlag, "1", kIni);
    // _exit ends the child without running the test program's exit handlers a second time; the
    // status carries the result to the parent.
    _exit(written == FALSE ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the write did not fail";
  EXPECT_EQ(Ini(), before);
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
    EXPECT_TRUE(entry.path().filename() == "control.ini" ||
                entry.path().filename() == "control.ini.lock")
        << entry.path();
  }
}

TEST_F(ProfileTest, AWriterKilledHalfwayLeavesTheFileWhole) {
  const std::string head = "; kept\r\n[Keep]\r\nThis=as it is\r\n[Big]\r\nValue=";
  const std::string tail = "\r\n[After]\r\nThat=too\r\n";
  const std::string a(100000, 'a'), b(100000, 'b');
  SetIni(head + "start" + tail);
  for (int round = 0; round < 6; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Never ends by itself: the child swaps two long values until the parent kills it.
      for (int i = 0;; ++i)
        WritePrivateProfileString("Big", "Value", (i % 2 ? a : b).c_str(), kIni);
    }
    // The delay grows from 5 to 40 milliseconds over the six rounds, so that the kill falls at
    // different points of the writes.
    usleep(static_cast<useconds_t>(5000 + round * 7000));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    const std::string now = Ini();
    // Only three whole files are possible: the first one, if no write was finished yet, or one
    // with all of a or all of b. A mixture or a cut value would match none of them.
    EXPECT_TRUE(now == head + "start" + tail || now == head + a + tail || now == head + b + tail)
        << "round " << round << ": " << now.size() << " bytes";
  }
  // A later write must neither wait for a lock of the killed process nor fail on its half-written
  // files; the loop below checks that those have been cleared away.
  EXPECT_EQ(WritePrivateProfileString("Keep", "This", "changed", kIni), TRUE);
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "control.ini" || name == "control.ini.lock") << name;
  }
  EXPECT_EQ(Get("After", "That"), "too");
}

// ---------------------------------------------------------------------------------------------
// The Windows directory

TEST_F(ProfileTest, XdgDirectoryIsCreatedOnTheFirstWrite) {
  const std::string config = dir_ / "xdg";
  // The fixture's QUARBEL_WINDIR would take precedence, so it is unset here to let XDG_CONFIG_HOME
  // decide.
  ScopedEnv windir("QUARBEL_WINDIR", nullptr);
  ScopedEnv xdg("XDG_CONFIG_HOME", config.c_str());
  EXPECT_EQ(Get(kSaver, kFlag), "<default>");
  // The read came first and made nothing; the write then creates both the "xdg" directory and
  // "quarbel" in it.
  EXPECT_FALSE(kernel_test::Exists(config));
  EXPECT_EQ(WritePrivateProfileString(kSaver, kFlag, "1", kIni), TRUE);
  EXPECT_EQ(ModeOf(config + "/quarbel"), 0700u);
  EXPECT_EQ(ReadBytes(config + "/quarbel/control.ini"),
            "[ScreenSaver.Quarbel]\r\nPWProtected=1\r\n");
  EXPECT_EQ(ModeOf(config + "/quarbel/control.ini"), 0600u);
  EXPECT_EQ(GetPrivateProfileInt(kSaver, kFlag, 0, kIni), 1u);
}

TEST_F(ProfileTest, HomeConfigIsTheDefaultWithoutXdg) {
  const std::string home = dir_ / "home";
  ScopedEnv windir("QUARBEL_WINDIR", "");  // empty counts as unset
  ScopedEnv xdg("XDG_CONFIG_HOME", nullptr);
  ScopedEnv homeEnv("HOME", home.c_str());
  // Not even the home directory exists yet, so this write makes each level of the path down to
  // "quarbel".
  EXPECT_EQ(WritePrivateProfileString(kSaver, kFlag, "1", kIni), TRUE);
  EXPECT_EQ(ReadBytes(home + "/.config/quarbel/control.ini"),
            "[ScreenSaver.Quarbel]\r\nPWProtected=1\r\n");
  EXPECT_EQ(ModeOf(home + "/.config/quarbel"), 0700u);
}

TEST_F(ProfileTest, WindowsDirectoryThatCannotBeMadeFailsTheWrite) {
  SetIni("x");
  // control.ini is a regular file, so no directory can be created beneath it.
  const std::string below = IniPath() + "/windows";  // below a file
  ScopedEnv windir("QUARBEL_WINDIR", below.c_str());
  EXPECT_EQ(WritePrivateProfileString(kSaver, kFlag, "1", kIni), FALSE);
}

// ---------------------------------------------------------------------------------------------
// Two programs writing at once

TEST_F(ProfileTest, TwoProcessesWritingAtOnceLoseNothing) {
  SetIni("; shared by two writers\n[Keep]\nThis=as it is\n");
  constexpr int kWrites = 150;
  // Writes 150 times to keys of its own prefix in the shared section "Race", going over 50 keys
  // three times, and to "Count" in a section of its own. It leaves by _exit, so a child never runs
  // on into the parent's part of the test; status 2 or 3 tells which write failed.
  auto writer = [](char prefix) {
    for (int i = 0; i < kWrites; ++i) {
      const std::string key = prefix + std::to_string(i % 50);
      const std::string value = std::to_string(i);
      if (!WritePrivateProfileString("Race", key.c_str(), value.c_str(), kIni)) _exit(2);
      if (!WritePrivateProfileString(std::string(1, prefix).c_str(), "Count", value.c_str(),
                                     kIni)) {
        _exit(3);
      }
    }
    _exit(0);
  };
  const pid_t a = fork();
  ASSERT_GE(a, 0);
  if (a == 0) writer('A');
  const pid_t b = fork();
  ASSERT_GE(b, 0);
  if (b == 0) writer('B');

  // Meanwhile every read sees a whole file.
  int reads = 0;
  // Reads until the first writer has ended; WNOHANG makes waitpid return at once while it still
  // runs. The second writer is waited for after the loop.
  for (;;) {
    int status = 0;
    const pid_t doneA = waitpid(a, &status, WNOHANG);
    if (doneA == a) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
      break;
    }
    EXPECT_EQ(Get("Keep", "This"), "as it is");
    const std::optional<std::string> bytes = ReadBytes(IniPath());
    ASSERT_TRUE(bytes.has_value());
    // rfind with position 0 only looks at the start, so 0 means that the text begins with these
    // lines. A file caught empty or half-written would fail here.
    EXPECT_EQ(bytes->rfind("; shared by two writers\n[Keep]\nThis=as it is\n", 0), 0u);
    ++reads;
  }
  int status = 0;
  ASSERT_EQ(waitpid(b, &status, 0), b);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // Without at least one pass before the first writer ended, the reads would have proved nothing.
  EXPECT_GT(reads, 0);

  for (char prefix : {'A', 'B'}) {
    for (int k = 0; k < 50; ++k) {
      const std::string key = prefix + std::to_string(k);
      // The last round over the keys has i from 100 to 149, so key A7 must hold 107. An older
      // number or a missing key would mean that one writer overwrote the other's change.
      EXPECT_EQ(Get("Race", key.c_str()), std::to_string(kWrites - 50 + k)) << key;
    }
    EXPECT_EQ(Get(std::string(1, prefix).c_str(), "Count"), std::to_string(kWrites - 1));
  }
  std::vector<char> keys(4096);
  const int n = GetPrivateProfileString("Race", nullptr, "", keys.data(), 4096, kIni);
  // Each name in the list ends with one zero and the count leaves out the final one, so the zeros
  // counted are the keys: 50 for each of the two writers.
  EXPECT_EQ(std::count(keys.begin(), keys.begin() + n, '\0'), 100);
}

}  // namespace
