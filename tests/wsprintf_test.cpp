// wsprintf with the semantics of Windows 3.1: 16-bit values without 'l', 32-bit with it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "windows.h"

namespace {

// Returns what wsprintf wrote, after checking that its return value is the length without the
// terminating zero. The '#' filling makes that check real: had wsprintf left out the zero, strlen
// would run on into the '#' characters and the two numbers would differ. A "%c" with the value 0
// cannot be tested through here, because strlen would stop at it.
template <class... Args>
std::string Format(const char* format, Args... args) {
  char buffer[1100];
  std::memset(buffer, '#', sizeof buffer);
  const int n = wsprintf(buffer, format, args...);
  // EXPECT rather than ASSERT, since ASSERT needs a function that returns void. The format is
  // added to the message because many calls share this line.
  EXPECT_EQ(n, static_cast<int>(std::strlen(buffer))) << format;
  return buffer;
}

TEST(Wsprintf, UnsignedIsSixteenBitsWide) {
  EXPECT_EQ(Format("%u", 0), "0");
  EXPECT_EQ(Format("%u", 1), "1");
  EXPECT_EQ(Format("%u", 65535), "65535");
  // -1 is 0xFFFFFFFF as an int and its low 16 bits are 0xFFFF. In the same way 65536 is 0x10000,
  // whose low 16 bits are 0.
  EXPECT_EQ(Format("%u", -1), "65535");
  EXPECT_EQ(Format("%u", 65536), "0");
  EXPECT_EQ(Format("%u", static_cast<WORD>(1)), "1");
  EXPECT_EQ(Format("%u", static_cast<BOOL>(TRUE)), "1");
}

TEST(Wsprintf, SignedIsSixteenBitsWide) {
  EXPECT_EQ(Format("%d", 0), "0");
  EXPECT_EQ(Format("%d", -5), "-5");
  EXPECT_EQ(Format("%d", 32767), "32767");
  EXPECT_EQ(Format("%d", 32768), "-32768");
  // Bit 15 is the sign: 40000 is 0x9C40, which reads as 40000 - 65536 = -25536.
  EXPECT_EQ(Format("%d", 40000), "-25536");
  EXPECT_EQ(Format("%i", -32768), "-32768");
  EXPECT_EQ(Format("%i", 65535), "-1");
}

TEST(Wsprintf, HexadecimalIsSixteenBitsWide) {
  EXPECT_EQ(Format("%x", 255), "ff");
  EXPECT_EQ(Format("%X", 0xABCD), "ABCD");
  EXPECT_EQ(Format("%x", -1), "ffff");
  EXPECT_EQ(Format("%X", 0x12345), "2345");
  EXPECT_EQ(Format("%#x", 255), "0xff");
  EXPECT_EQ(Format("%#X", 255), "0XFF");
}

TEST(Wsprintf, LongIsThirtyTwoBitsWide) {
  EXPECT_EQ(Format("%ld", static_cast<LONG>(-100000)), "-100000");
  EXPECT_EQ(Format("%li", static_cast<LONG>(40000)), "40000");
  EXPECT_EQ(Format("%lu", static_cast<DWORD>(4000000000u)), "4000000000");
  EXPECT_EQ(Format("%lu", static_cast<LONG>(-1)), "4294967295");
  EXPECT_EQ(Format("%lx", static_cast<DWORD>(0xDEADBEEF)), "deadbeef");
  EXPECT_EQ(Format("%lX", static_cast<DWORD>(0x90C800C0)), "90C800C0");
  // Written as a subtraction because 2147483648 does not fit an int, and the minus would apply
  // only after the literal has its type.
  EXPECT_EQ(Format("%ld", static_cast<LONG>(-2147483647 - 1)), "-2147483648");
}

TEST(Wsprintf, WidthFlagsAndPrecision) {
  EXPECT_EQ(Format("%5d", 42), "   42");
  EXPECT_EQ(Format("%-5d|", 42), "42   |");
  EXPECT_EQ(Format("%05d", 42), "00042");
  // The sign counts towards the width and the zeros go after it. On the next line '-' wins over
  // '0'.
  EXPECT_EQ(Format("%05d", -42), "-0042");
  EXPECT_EQ(Format("%-05d|", 42), "42   |");
  EXPECT_EQ(Format("%.3d", 7), "007");
  // Precision comes first and gives 007, then the sign is added, then blanks fill up to the width
  // of 6.
  EXPECT_EQ(Format("%6.3d", -7), "  -007");
  EXPECT_EQ(Format("%08lX", static_cast<DWORD>(0xBEEF)), "0000BEEF");
  // The prefix is part of the width: two characters of "0x" leave four for the digits.
  EXPECT_EQ(Format("%#06x", 0x1F), "0x001f");
  EXPECT_EQ(Format("%2d", 12345), "12345");
}

TEST(Wsprintf, CharactersAndStrings) {
  EXPECT_EQ(Format("%c", 'A'), "A");
  EXPECT_EQ(Format("%3c", 'A'), "  A");
  EXPECT_EQ(Format("%-3c|", 'A'), "A  |");
  EXPECT_EQ(Format("%c", 0x1E4), "\xE4");  // the low byte
  EXPECT_EQ(Format("%s", "abc"), "abc");
  EXPECT_EQ(Format("%.2s", "abc"), "ab");
  EXPECT_EQ(Format("%6s", "abc"), "   abc");
  EXPECT_EQ(Format("%-6s|", "abc"), "abc   |");
  EXPECT_EQ(Format("%s", static_cast<const char*>(nullptr)), "(null)");
  EXPECT_EQ(Format("%s=%u", "PWProtected", 1), "PWProtected=1");
  // Bytes above 0x7F pass through unchanged, both in the format and in an argument.
  EXPECT_EQ(Format("Kennwort\xE4nderung %s", "\xDF"), "Kennwort\xE4nderung \xDF");
}

TEST(Wsprintf, PercentSignsAndOddFormats) {
  EXPECT_EQ(Format("100%%"), "100%");
  EXPECT_EQ(Format("no format"), "no format");
  EXPECT_EQ(Format(""), "");
  EXPECT_EQ(Format("%y"), "y");      // no type: the character itself
  EXPECT_EQ(Format("abc%"), "abc");  // ends inside a specification
  EXPECT_EQ(Format("abc%-08"), "abc");
}

TEST(Wsprintf, WritesAtMost1023CharactersAndAZero) {
  const std::string longText(3000, 'a');
  char buffer[1100];
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_EQ(wsprintf(buffer, "%s", longText.c_str()), 1023);
  EXPECT_EQ(std::strlen(buffer), 1023u);
  // 1023 characters fill the indexes 0 to 1022 and the zero goes to 1023, so 1024 is the first
  // byte that must stay untouched.
  EXPECT_EQ(buffer[1024], '#');
  EXPECT_EQ(wsprintf(buffer, "%2000d", 5), 1023);
  // The number would follow 1999 blanks, so the cut falls inside the padding and the digit is not
  // written.
  EXPECT_EQ(buffer[1022], ' ');
  EXPECT_EQ(buffer[1024], '#');
  const std::string part(500, 'b');
  EXPECT_EQ(wsprintf(buffer, "%s-%s-%s", part.c_str(), part.c_str(), part.c_str()), 1023);
  // The limit holds for the whole output, not for each argument: 500 + 1 + 500 + 1 = 1002
  // characters leave 21 for the third string.
  EXPECT_EQ(std::string(buffer), part + "-" + part + "-" + std::string(21, 'b'));
}

TEST(Wsprintf, WriteProfileIntFormatsTheSixteenBitValue) {
  // The saver writes its flag with "%u" into a 50-character buffer: the digits of the 16-bit
  // value.
  char achBuf[50];
  for (const auto& [value, text] : std::initializer_list<std::pair<int, const char*>>{
           {0, "0"}, {1, "1"}, {7, "7"}, {-1, "65535"}, {32767, "32767"}}) {
    // The 16-bit value is widened to int when passed, so -1 arrives with all its bits set and "%u"
    // has to cut it to 65535.
    EXPECT_EQ(wsprintf(achBuf, "%u", static_cast<std::int16_t>(value)),
              static_cast<int>(std::strlen(text)));
    EXPECT_STREQ(achBuf, text);
  }
}

TEST(Wsprintf, TakesNullWithoutCrashing) {
  char buffer[8] = "xyz";
  EXPECT_EQ(wsprintf(nullptr, "%u", 1), 0);
  // A null format still ends the buffer with a zero at its start, so the old "xyz" is gone.
  EXPECT_EQ(wsprintf(buffer, nullptr), 0);
  EXPECT_STREQ(buffer, "");
}

}  // namespace
