// The string functions on Windows ANSI (code page 1252) texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "base/code_page_1252.h"
#include "windows.h"

namespace {

// Works on its own copy, as AnsiUpper writes in place; the caller's text stays as it was.
std::string Upper(std::string s) {
  AnsiUpper(s.data());
  return s;
}

std::string Lower(std::string s) {
  // The cast gives \xE4 the value 228 whether or not char is signed.
  for (char& c : s) c = static_cast<char>(platform::cp1252::ToLower(static_cast<unsigned char>(c)));
  return s;
}

// Reduces a comparison's result to -1, 0 or 1, so that no test depends on its size.
int Sign(int n) { return n < 0 ? -1 : (n > 0 ? 1 : 0); }

TEST(Lstrcmpi, IgnoresCaseOfAsciiLetters) {
  EXPECT_EQ(lstrcmpi("PWProtected", "pwprotected"), 0);
  EXPECT_EQ(lstrcmpi("ScreenSaver.Quarbel", "SCREENSAVER.QUARBEL"), 0);
  EXPECT_EQ(lstrcmpi("", ""), 0);
}

TEST(Lstrcmpi, IgnoresCaseOfCodePage1252Letters) {
  EXPECT_EQ(lstrcmpi("\xE4\xF6\xFC", "\xC4\xD6\xDC"), 0);  // äöü ÄÖÜ
  // A hex escape runs on over every hex digit that follows; n and N are none, so the literal needs
  // no split here.
  EXPECT_EQ(lstrcmpi("Kennwort\xE4nderung", "KENNWORT\xC4NDERUNG"), 0);
  EXPECT_EQ(lstrcmpi("\xE0\xE9\xEE\xF5\xF8\xFE", "\xC0\xC9\xCE\xD5\xD8\xDE"), 0);  // àéîõøþ
  // These pairs don't lie 0x20 apart as the others do: 0x9A and 0x8A differ by 0x10, 0xFF and 0x9F
  // by 0x60.
  EXPECT_EQ(lstrcmpi("\x9A\x9C\x9E\xFF", "\x8A\x8C\x8E\x9F"), 0);  // šœžÿ ŠŒŽŸ
}

TEST(Lstrcmpi, KeepsSignsAndOtherCharactersApart) {
  // The two signs lie 0x20 apart like a letter and its capital, so folding the whole range by that
  // offset would make them equal.
  EXPECT_NE(lstrcmpi("\xF7", "\xD7"), 0);  // ÷ and × are no letters
  EXPECT_NE(lstrcmpi("\xDF", "SS"), 0);    // ß has no capital of its own
  EXPECT_NE(lstrcmpi("a", "b"), 0);
  EXPECT_NE(lstrcmpi("\xE4", "a"), 0);  // ä is not a
}

TEST(Lstrcmpi, OrdersLikeStrcmp) {
  // As raw bytes 'a' (0x61) comes after 'B' (0x42); the order holds only because case is folded
  // first.
  EXPECT_LT(lstrcmpi("a", "B"), 0);
  EXPECT_GT(lstrcmpi("B", "a"), 0);
  EXPECT_LT(lstrcmpi("abc", "ABCD"), 0);
  EXPECT_GT(lstrcmpi("abcd", "ABC"), 0);
  // 0xE4 is 228 and 'z' is 122; as signed char it would be -28 and come first.
  EXPECT_GT(lstrcmpi("\xE4", "z"), 0);  // compared as unsigned bytes
}

TEST(Lstrcmpi, AgreesWithAnsiUpperForEveryCharacter) {
  // Starts at 1 because a 0 byte would end the text and compare as empty.
  for (int c = 1; c < 256; ++c) {
    const std::string s(1, static_cast<char>(c));
    EXPECT_EQ(lstrcmpi(s.c_str(), Upper(s).c_str()), 0) << c;
    EXPECT_EQ(lstrcmpi(s.c_str(), Lower(s).c_str()), 0) << c;
  }
}

TEST(Lstrcmp, IsCaseSensitiveAndUnsigned) {
  EXPECT_EQ(lstrcmp("abc", "abc"), 0);
  EXPECT_NE(lstrcmp("abc", "ABC"), 0);
  EXPECT_EQ(Sign(lstrcmp("a", "b")), -1);
  EXPECT_EQ(Sign(lstrcmp("b", "a")), 1);
  EXPECT_EQ(Sign(lstrcmp("ab", "abc")), -1);
  EXPECT_EQ(Sign(lstrcmp("\xE4", "a")), 1);
}

TEST(AnsiUpper, UpperCasesGermanUmlautsAndKeepsSharpS) {
  EXPECT_EQ(Upper("\xE4\xF6\xFC\xDF"), "\xC4\xD6\xDC\xDF");  // äöüß -> ÄÖÜß
  EXPECT_EQ(Upper("kennwort"), "KENNWORT");
  EXPECT_EQ(Upper("ma\xDFgeschneidert"), "MA\xDFGESCHNEIDERT");
}

TEST(AnsiUpper, MapsTheLettersOf1252AndNothingElse) {
  EXPECT_EQ(Upper("\x9A\x9C\x9E\xFF"), "\x8A\x8C\x8E\x9F");
  // For µ, ª and º the code page has no capitals, so they must stay.
  EXPECT_EQ(Upper("\xF7\xD7\xB5\xAA\xBA"), "\xF7\xD7\xB5\xAA\xBA");
  EXPECT_EQ(Upper("1234 !=[]{}~"), "1234 !=[]{}~");
  EXPECT_EQ(Upper(""), "");
}

TEST(AnsiUpper, IsTheSameAtEveryCallAndKeepsTheLength) {
  std::string all;
  for (int c = 1; c < 256; ++c) all.push_back(static_cast<char>(c));
  const std::string once = Upper(all);
  EXPECT_EQ(once.size(), all.size());
  EXPECT_EQ(Upper(all), once);
  EXPECT_EQ(Upper(once), once);
  // Lowering and raising again must give the same text, so no two capitals may share a small
  // letter.
  EXPECT_EQ(Upper(Lower(once)), once);
}

TEST(AnsiUpper, ReturnsItsArgument) {
  char text[] = "abc";
  EXPECT_EQ(AnsiUpper(text), text);
  EXPECT_STREQ(text, "ABC");
}

TEST(AnsiUpper, ConvertsASingleCharacterInThePointersPlace) {
  const auto ch = [](LPSTR p) { return static_cast<int>(reinterpret_cast<std::uintptr_t>(p)); };
  // Windows takes a pointer whose high-order word is zero as a character, not an address, and
  // returns the converted character in the same way.
  EXPECT_EQ(ch(AnsiUpper(reinterpret_cast<LPSTR>(std::uintptr_t{'a'}))), 'A');
  EXPECT_EQ(ch(AnsiUpper(reinterpret_cast<LPSTR>(std::uintptr_t{0xE4}))), 0xC4);
}

TEST(CodePage1252, LowerCasesCapitals) {
  EXPECT_EQ(Lower("\xC4\xD6\xDC KENNWORT"), "\xE4\xF6\xFC kennwort");
  EXPECT_EQ(Lower("\x8A\x8C\x8E\x9F"), "\x9A\x9C\x9E\xFF");
  EXPECT_EQ(Lower("\xDF\xD7"), "\xDF\xD7");
}

TEST(Lstrlen, CountsBytes) {
  EXPECT_EQ(lstrlen(""), 0);
  // 8 bytes of "Kennwort", 1 for ä and 7 of "nderung"; in UTF-8 ä would take 2 and make it 17.
  EXPECT_EQ(lstrlen("Kennwort\xE4nderung"), 16);
  EXPECT_EQ(lstrlen(nullptr), 0);
}

TEST(LstrcpyAndLstrcat, CopyAndAppend) {
  // The filling makes a missing terminator show: after "Screen" the text would run on into the
  // x's.
  char buffer[32] = "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx";
  EXPECT_EQ(lstrcpy(buffer, "Screen"), buffer);
  EXPECT_STREQ(buffer, "Screen");
  EXPECT_EQ(lstrcat(buffer, "Saver."), buffer);
  EXPECT_EQ(lstrcat(buffer, "Quarbel"), buffer);
  EXPECT_STREQ(buffer, "ScreenSaver.Quarbel");
  EXPECT_EQ(lstrcpy(buffer, ""), buffer);
  EXPECT_STREQ(buffer, "");
}

TEST(LstrcpyAndLstrcat, TakeNullWithoutCrashing) {
  char buffer[8] = "abc";
  EXPECT_EQ(lstrcpy(nullptr, "abc"), nullptr);
  EXPECT_EQ(lstrcat(nullptr, "abc"), nullptr);
  EXPECT_EQ(lstrcat(buffer, nullptr), buffer);
  EXPECT_STREQ(buffer, "abc");
  // In comparisons null counts as the empty string: equal to "" and before any other text.
  EXPECT_EQ(lstrcmp(nullptr, ""), 0);
  EXPECT_EQ(lstrcmpi("", nullptr), 0);
  EXPECT_LT(lstrcmpi(nullptr, "a"), 0);
}

}  // namespace
