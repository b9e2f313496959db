// A help topic laid out for a width and drawn as Windows 3.1's help showed one: on white, its
// title in bold, its text word-wrapped, headings in bold, list items and steps indented after
// their bullet or number, jumps to other topics in green and underlined.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "user/help/help_file.h"
#include "windows.h"

namespace platform::user {

// The fonts of a topic, for as long as a painting or a measurement needs them.
class TopicFonts {
 public:
  TopicFonts();
  ~TopicFonts();
  TopicFonts(const TopicFonts&) = delete;
  TopicFonts& operator=(const TopicFonts&) = delete;

  // The title's font for none.
  HFONT For(const HelpParagraph* paragraph) const;

 private:
  HFONT title_;
  HFONT bold_;
  HFONT text_;
};

// A piece of the topic where it stands. Topic coordinates: (0, 0) is the top-left corner of
// the topic's area when it is not scrolled.
struct PlacedText {
  const HelpParagraph* paragraph;  // none: the title
  RECT rc;
};

struct TopicLayout {
  std::vector<PlacedText> pieces;
  int height = 0;  // to the end of the last piece and a margin below it
};

// The topic, which must outlive the layout, laid out in a width of pixels. Of a very long
// paragraph or topic, the beginning is shown.
TopicLayout LayOutTopic(HDC hdc, const TopicFonts& fonts, const HelpTopic& topic, int width);

// Draws the laid-out topic, its top `dy` pixels below the DC's origin.
void DrawTopic(HDC hdc, const TopicFonts& fonts, const HelpTopic& topic, const TopicLayout& layout,
               int dy);

// The context number of the jump at a point in topic coordinates.
std::optional<std::uint32_t> JumpAt(const TopicLayout& layout, POINT pt);

}  // namespace platform::user
