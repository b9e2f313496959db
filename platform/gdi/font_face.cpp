#include "gdi/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_WINFONTS_H

#include <algorithm>
#include <memory>

#include "base/code_page_1252.h"

namespace platform::gdi {
namespace {

struct LibraryDeleter {
  void operator()(FT_Library lib) const { FT_Done_FreeType(lib); }
};
struct FaceDeleter {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using LibraryPtr = std::unique_ptr<FT_LibraryRec_, LibraryDeleter>;
using FacePtr = std::unique_ptr<FT_FaceRec_, FaceDeleter>;

// Reads the glyph of `index` as it is in the font, without smoothing.
Glyph RenderGlyph(FT_Face face, FT_UInt index, int ascent) {
  Glyph g;
  if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0) {
    return g;
  }
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bm = slot->bitmap;
  g.advance = static_cast<int>(slot->advance.x >> 6);
  g.left = slot->bitmap_left;
  g.top = ascent - slot->bitmap_top;
  g.width = static_cast<int>(bm.width);
  g.height = static_cast<int>(bm.rows);
  g.bits.resize(static_cast<std::size_t>(g.width) * g.height);
  for (int y = 0; y < g.height; ++y) {
    const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
    for (int x = 0; x < g.width; ++x) {
      const bool ink =
          bm.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x >> 3] >> (7 - (x & 7))) & 1 : row[x] >= 128;
      g.bits[static_cast<std::size_t>(y) * g.width + x] = ink ? 1 : 0;
    }
  }
  return g;
}

// The average character width as Windows defines it for its fonts: the widths of the small
// letters and the blank, weighted by how often they occur in English text.
int WeightedAverageWidth(const std::array<Glyph, 256>& glyphs) {
  constexpr int kWeights[26] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3,  6, 35, 20,
                                56, 56, 17, 4,  49,  56, 71, 31, 10, 18, 3, 18, 2};
  int sum = glyphs[' '].advance * 166;
  for (int i = 0; i < 26; ++i) sum += glyphs['a' + i].advance * kWeights[i];
  return (sum + 500) / 1000;
}

}  // namespace

std::optional<FontFace> FontFace::Load(std::span<const std::uint8_t> file, int index, int pixelSize,
                                       int cellHeight) {
  FT_Library rawLib = nullptr;
  if (FT_Init_FreeType(&rawLib) != 0) return std::nullopt;
  LibraryPtr lib(rawLib);
  FT_Face rawFace = nullptr;
  if (file.empty() || FT_New_Memory_Face(lib.get(), file.data(), static_cast<FT_Long>(file.size()),
                                         index, &rawFace) != 0) {
    return std::nullopt;
  }
  FacePtr face(rawFace);
  if (face->num_fixed_sizes > 0) FT_Select_Size(face.get(), 0);

  FontFace out;
  FaceMetrics& m = out.metrics_;
  const int fontAscent = static_cast<int>(face->size->metrics.ascender >> 6);
  m.descent = static_cast<int>(-face->size->metrics.descender >> 6);
  m.ascent = std::max(fontAscent, cellHeight - m.descent);
  m.internalLeading = std::max(0, m.Height() - pixelSize);
  m.fixedPitch = FT_IS_FIXED_WIDTH(face.get());

  // A Windows font of the ANSI character set is indexed by the Windows ANSI code itself and says
  // its own average and greatest width; other fonts are indexed by Unicode.
  FT_WinFNT_HeaderRec windows{};
  const bool windowsFont =
      FT_Get_WinFNT_Header(face.get(), &windows) == 0 && windows.charset == FT_WinFNT_ID_CP1252;
  if (windowsFont && !face->charmap && face->num_charmaps > 0) {
    FT_Set_Charmap(face.get(), face->charmaps[0]);
  }
  for (int c = 0; c < 256; ++c) {
    const char32_t code = cp1252::ToUnicode(static_cast<unsigned char>(c));
    // Control characters and the empty positions show the font's default glyph.
    const bool control = code < 0x20 || (code >= 0x80 && code < 0xA0);
    const FT_UInt glyph = control ? 0 : FT_Get_Char_Index(face.get(), windowsFont ? c : code);
    out.glyphs_[c] = RenderGlyph(face.get(), glyph, m.ascent);
    m.maxCharWidth = std::max(m.maxCharWidth, out.glyphs_[c].advance);
  }
  if (windowsFont) {
    m.aveCharWidth = windows.avg_width;
    m.maxCharWidth = windows.max_width;
  } else {
    m.aveCharWidth = WeightedAverageWidth(out.glyphs_);
  }
  return out;
}

void FontFace::TakeGlyph(unsigned char c, const FontFace& other) {
  Glyph g = other.glyphs_[c];
  g.top += metrics_.ascent - other.metrics_.ascent;
  glyphs_[c] = std::move(g);
  metrics_.maxCharWidth = std::max(metrics_.maxCharWidth, glyphs_[c].advance);
}

FontFace FontFace::Empty(int pixelSize, int cellHeight) {
  FontFace out;
  FaceMetrics& m = out.metrics_;
  m.descent = cellHeight / 5;
  m.ascent = cellHeight - m.descent;
  m.internalLeading = cellHeight - pixelSize;
  m.aveCharWidth = m.maxCharWidth = pixelSize / 2;
  for (Glyph& g : out.glyphs_) g.advance = m.aveCharWidth;
  return out;
}

}  // namespace platform::gdi
