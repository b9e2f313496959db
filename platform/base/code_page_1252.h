// Windows ANSI, code page 1252: the case mapping that AnsiUpper, lstrcmpi and profile names use,
// the characters' Unicode values, and the conversion of the resources' UTF-16 texts into it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform::cp1252 {

// The capital of a letter, or the character itself. a-z, the accented letters U+00E0 to U+00FE
// but the division sign U+00F7, and the four letters of 0x80-0x9F (s caron, oe, z caron, y
// diaeresis) have one. Sharp s (0xDF) stays as it is: code page 1252 has no capital for it, and
// "SS" would change the text's length, which a password scramble in place cannot have. y
// diaeresis (0xFF) becomes 0x9F, so that lstrcmpi and AnsiUpper agree.
unsigned char ToUpper(unsigned char c);
// The small letter of a capital, or the character itself; the inverse of ToUpper.
unsigned char ToLower(unsigned char c);

// Compares as lstrcmpi does: byte by byte on the small-letter forms, as unsigned values.
// Negative, zero or positive.
int CompareNoCase(std::string_view a, std::string_view b);
inline bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

// The Unicode character of a byte. The five bytes that the code page leaves unassigned stand for
// the C1 control characters of the same value, as under Windows.
char32_t ToUnicode(unsigned char c);
// The byte of a Unicode character; 0 when the code page has none.
unsigned char FromUnicode(char32_t c);

// One UTF-16 code unit in code page 1252; '?' for a character that has none.
char CharFromUtf16(std::uint16_t unit);
// A whole UTF-16 text (little-endian code units) in code page 1252. A surrogate pair is one
// character and becomes one '?'.
std::string FromUtf16(std::span<const std::uint16_t> text);

}  // namespace platform::cp1252
