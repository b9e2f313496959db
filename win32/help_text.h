// The project's help text, as the help window shows it. The text is Windows ANSI, in lines:
//
//   ; a comment                        skipped
//   :title Quarbel-Hilfe               the window's caption
//   :topic 9000 Kennwort einstellen    begins the topic of that context number, with its title
//   :heading Text                      a heading inside the topic
//   :jump 9000 Text                    a pointer to another topic
//   - Text                             a list item
//   1. Text                            a numbered step
//   Text                               text; lines that follow each other make one paragraph
//
// Lines before the first topic are skipped, and so are unknown commands and a topic whose
// number is no number or has been used before. The first topic is the contents.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace win16 {

struct HelpTopic {
  std::uint32_t context = 0;
  std::string title;
  std::string text;  // paragraphs in CR LF lines, as an edit control shows them
};

struct HelpText {
  std::string title;
  std::vector<HelpTopic> topics;

  // The index of the topic of a context number; the contents' (0) when there is none.
  std::size_t Find(std::uint32_t context) const;
};

HelpText ParseHelpText(std::string_view text);

}  // namespace win16
