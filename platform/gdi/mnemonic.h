// Texts with mnemonics, as menus, buttons and labels write them: '&' marks the character after it
// as the one to underline and the one that chooses; "&&" stands for a plain '&', and a '&' at the
// end of the text is shown as it is.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::gdi {

struct MarkedText {
  std::string text;                      // as it shows, without the marks
  std::vector<std::uint8_t> underlined;  // one a character of `text`: 1 where one was marked
};

MarkedText WithoutMarks(std::string_view text);

// The first character that a '&' marks; 0 when none is.
unsigned char MnemonicOf(std::string_view text);

}  // namespace platform::gdi
