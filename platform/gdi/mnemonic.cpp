/*
 * Splits a marked text into what is shown and a parallel list of flags, from which MnemonicOf
 * picks the first marked character.
 */
#include "gdi/mnemonic.h"

#include <algorithm>
#include <utility>

namespace platform::gdi {

MarkedText WithoutMarks(std::string_view text) {
  MarkedText out;
  bool mark = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) {
      if (text[i + 1] == '&') {
        ++i;
      } else {
        // The next character exists and is no '&', so the next pass consumes the mark: "a&&b&c"
        // becomes "a&bc" with only the c flagged.
        mark = true;
        continue;
      }
    }
    out.text.push_back(text[i]);
    out.underlined.push_back(std::exchange(mark, false));
  }
  return out;
}

unsigned char MnemonicOf(std::string_view text) {
  const MarkedText marked = WithoutMarks(text);
  const auto it = std::find(marked.underlined.begin(), marked.underlined.end(), 1);
  if (it == marked.underlined.end()) return 0;
  return static_cast<unsigned char>(marked.text[it - marked.underlined.begin()]);
}

}  // namespace platform::gdi
