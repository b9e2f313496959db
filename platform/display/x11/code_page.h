// Windows ANSI text (code page 1252) as the X server wants it: Unicode characters, UTF-8 for
// the EWMH properties and Latin-1 for the ICCCM ones.
#pragma once

#include <string>
#include <string_view>

namespace platform::display::x11 {

std::string Utf8FromAnsi(std::string_view text);
// '?' for the characters that Latin-1 lacks (the euro sign, the typographic quotes, ...).
std::string Latin1FromAnsi(std::string_view text);

}  // namespace platform::display::x11
