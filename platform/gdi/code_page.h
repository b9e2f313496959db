// Windows ANSI (code page 1252) characters as Unicode code points, for finding their glyphs.
#pragma once

#include <cstdint>

namespace platform::gdi {

// The code point of a character; 0 for the five positions that code page 1252 leaves empty.
char32_t UnicodeOf(unsigned char c);

}  // namespace platform::gdi
