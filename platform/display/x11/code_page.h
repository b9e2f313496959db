// Windows ANSI text (code page 1252) as the X server wants it: Unicode characters, UTF-8 for
// the EWMH properties and Latin-1 for the ICCCM ones.
#pragma once

#include <string>
#include <string_view>

namespace platform::display::x11 {

// The Unicode character of a code page 1252 byte. The five bytes that the code page leaves
// unassigned stand for the C1 control characters of the same value, as under Windows.
char32_t UnicodeFromAnsi(unsigned char c);
// The code page 1252 byte of a Unicode character; 0 when the code page has none.
unsigned char AnsiFromUnicode(char32_t c);

std::string Utf8FromAnsi(std::string_view text);
// '?' for the characters that Latin-1 lacks (the euro sign, the typographic quotes, ...).
std::string Latin1FromAnsi(std::string_view text);

}  // namespace platform::display::x11
