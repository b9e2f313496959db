// A bitmap font rendered once for the 256 characters of Windows ANSI: the glyphs' bits and the
// metrics that GetTextMetrics reports.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform::gdi {

struct Glyph {
  int advance = 0;
  int left = 0;  // columns from the pen position to the glyph's first column
  int top = 0;   // rows from the top of the character cell to the glyph's first row
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bits;  // width x height, row by row; 1 where the glyph has ink

  bool Ink(int x, int y) const { return bits[static_cast<std::size_t>(y) * width + x] != 0; }
};

struct FaceMetrics {
  int ascent = 0;  // rows of the cell above the baseline
  int descent = 0;
  int internalLeading = 0;
  int aveCharWidth = 0;
  int maxCharWidth = 0;
  bool fixedPitch = false;

  int Height() const { return ascent + descent; }
};

class FontFace {
 public:
  // Renders face number `index` of a bitmap font file (PCF, also gzip-compressed, or a Windows
  // .fon) whose character cell is made `cellHeight` rows high by rows added above the font's own
  // ascent. Nothing when FreeType cannot read the file.
  static std::optional<FontFace> Load(std::span<const std::uint8_t> file, int index, int pixelSize,
                                      int cellHeight);

  // A face without ink whose cell has the given size: what text shows when no font could be
  // read.
  static FontFace Empty(int pixelSize, int cellHeight);

  const FaceMetrics& Metrics() const { return metrics_; }
  const Glyph& GlyphOf(unsigned char c) const { return glyphs_[c]; }
  // Shows the other face's glyph of the character, standing on this face's baseline.
  void TakeGlyph(unsigned char c, const FontFace& other);

 private:
  FaceMetrics metrics_;
  std::array<Glyph, 256> glyphs_;
};

}  // namespace platform::gdi
