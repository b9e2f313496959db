// Text in a DC's font: measuring it and painting it.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "gdi/font.h"
#include "gdi/font_face.h"
#include "gdi/target.h"

namespace platform::gdi {

// The font selected into the DC and its face.
const Font& FontOf(const Dc& dc);
const FontFace& FaceOf(const Dc& dc);

// The width in pixels of a text in a face: the sum of its characters' advances.
int TextWidth(const FontFace& face, std::string_view text);

struct TextPaint {
  int x = 0;  // the top-left corner of the first character cell, DC coordinates
  int y = 0;
  std::string_view text{};
  std::optional<Rect> clip{};  // DC coordinates; limits the painting besides the DC's clip
  std::span<const std::uint8_t> underlined{};  // per character, when not empty
  bool opaque = false;  // fill the character cells with the background colour
};

// Paints text in the DC's font and text colour.
void PaintText(const DrawTarget& t, const TextPaint& paint);

}  // namespace platform::gdi
