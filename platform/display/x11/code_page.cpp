/*
 * Converts code page 1252 text byte by byte through Unicode, into UTF-8 or Latin-1.
 */
#include "display/x11/code_page.h"

#include <cstdint>

#include "base/code_page_1252.h"

namespace platform::display::x11 {
namespace {

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    // Three bytes are enough for code page 1252: the euro sign, U+20AC, becomes E2 82 AC.
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

std::string Utf8FromAnsi(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Where char is signed, bytes from 0x80 up would be negative without the cast.
  for (char c : text) AppendUtf8(out, cp1252::ToUnicode(static_cast<unsigned char>(c)));
  return out;
}

std::string Latin1FromAnsi(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const char32_t u = cp1252::ToUnicode(static_cast<unsigned char>(c));
    out.push_back(u <= 0xFF ? static_cast<char>(u) : '?');
  }
  return out;
}

}  // namespace platform::display::x11
