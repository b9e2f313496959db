/*
 * Maps case and converts characters for code page 1252 through tables. The case tables are built
 * at compile time and serve both directions, and comparison goes through the lower one. Unicode
 * conversion needs a table just for 0x80 to 0x9F, since the other bytes equal their code points.
 * Zero means "no such character" in FromUnicode, and the UTF-16 functions turn that into '?'.
 */
#include "base/code_page_1252.h"

#include <array>

namespace platform::cp1252 {
namespace {

struct CaseTables {
  std::array<unsigned char, 256> upper{};
  std::array<unsigned char, 256> lower{};
};

constexpr CaseTables MakeCaseTables() {
  CaseTables t;
  // Every byte first maps to itself, so those without a partner come back unchanged.
  for (int c = 0; c < 256; ++c) {
    t.upper[c] = static_cast<unsigned char>(c);
    t.lower[c] = static_cast<unsigned char>(c);
  }
  // Writing both directions at once keeps the two tables inverse to each other: pair(0xE9, 0xC9)
  // sets upper[0xE9] and lower[0xC9].
  auto pair = [&t](int small, int capital) {
    t.upper[small] = static_cast<unsigned char>(capital);
    t.lower[capital] = static_cast<unsigned char>(small);
  };
  for (int c = 'a'; c <= 'z'; ++c) pair(c, c - 0x20);
  for (int c = 0xE0; c <= 0xFE; ++c) {
    if (c != 0xF7) pair(c, c - 0x20);  // 0xF7 is the division sign, 0xD7 the multiplication sign
  }
  pair(0x9A, 0x8A);  // s caron
  pair(0x9C, 0x8C);  // oe
  pair(0x9E, 0x8E);  // z caron
  // Outside the loop above because 0xFF - 0x20 would be 0xDF, the sharp s.
  pair(0xFF, 0x9F);  // y diaeresis
  return t;
}

constexpr CaseTables kCase = MakeCaseTables();

// The characters of 0x80 to 0x9F; 0 where code page 1252 has none (there Windows maps the C1
// control character of the same value).
constexpr std::array<std::uint16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

}  // namespace

unsigned char ToUpper(unsigned char c) { return kCase.upper[c]; }
unsigned char ToLower(unsigned char c) { return kCase.lower[c]; }

// The small-letter form decides the order of signs between the cases: '_' (0x5F) sorts before 'Z',
// compared as 0x7A. When one text begins with the other, the shorter comes first.
int CompareNoCase(std::string_view a, std::string_view b) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    const int ca = ToLower(static_cast<unsigned char>(a[i]));
    const int cb = ToLower(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

char32_t ToUnicode(unsigned char c) {
  if (c >= 0x80 && c <= 0x9F) return kHighControls[c - 0x80];
  return c;
}

// U+20AC is found at index 0 and gives 0x80. U+0080 is not in the table, so it gives 0, while
// U+0081 gives 0x81.
unsigned char FromUnicode(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<unsigned char>(c);
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == c) return static_cast<unsigned char>(0x80 + i);
  }
  return 0;
}

char CharFromUtf16(std::uint16_t unit) {
  const unsigned char c = FromUnicode(unit);
  // A zero unit is a real NUL and stays one; any other unit that yields 0 has no byte.
  return c != 0 || unit == 0 ? static_cast<char>(c) : '?';
}

std::string FromUtf16(std::span<const std::uint16_t> text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::uint16_t unit = text[i];
    // Half a pair on its own, or a high half at the very end, falls through and becomes one '?' as
    // well.
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      ++i;  // the low half of the pair
      out.push_back('?');
      continue;
    }
    out.push_back(CharFromUtf16(unit));
  }
  return out;
}

}  // namespace platform::cp1252
