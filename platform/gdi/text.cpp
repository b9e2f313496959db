// Painting and measuring text: TextOut, GetTextExtent.
#include "gdi/text.h"

#include "gdi/fill.h"
#include "gdi/font_catalog.h"
#include "gdi/object_table.h"

namespace platform::gdi {
namespace {

// Sets the pixels of a glyph's ink whose top-left corner is at (left, top) of the DC; each
// pixel of the glyph is a block of the surface's scale.
template <class T>
void Ink(const DrawTarget& t, const Glyph& g, int left, int top, COLORREF colour) {
  const T p = PixelOf<T>(colour);
  const int n = t.surface.scale;
  const Rect box = t.ToSurface({left, top, left + g.width, top + g.height});
  // Intersecting with the clip first keeps the loops below inside the rows of the surface.
  const Region areas = t.clip.Intersect(box);
  for (const Rect& area : areas.Rects()) {
    for (int y = area.top; y < area.bottom; ++y) {
      T* row = t.surface.Row<T>(y);
      // At scale 2 with box.top 40, rows 40 and 41 both give glyph row 0.
      const int gy = (y - box.top) / n;
      for (int x = area.left; x < area.right; ++x) {
        if (g.Ink((x - box.left) / n, gy)) row[x] = p;
      }
    }
  }
}

}  // namespace

const Font& FontOf(const Dc& dc) {
  auto& table = ObjectTable::Get();
  const Font* font = table.Find<Font>(dc.font.value);
  // A font handle that no longer resolves falls back to the stock system font, which must
  // therefore be in the table.
  return font ? *font : *table.Find<Font>(table.Stock(SYSTEM_FONT));
}

const FontFace& FaceOf(const Dc& dc) { return LoadedFace(FontOf(dc).face); }

int TextWidth(const FontFace& face, std::string_view text) {
  int width = 0;
  // Unsigned, so that a character such as 0xE9 doesn't become a negative index.
  for (unsigned char c : text) width += face.GlyphOf(c).advance;
  return width;
}

void PaintText(const DrawTarget& t, const TextPaint& paint) {
  if (!t.surface.HasPixels()) return;
  const Dc& dc = *t.dc;
  const FontFace& face = FaceOf(dc);
  const FaceMetrics& m = face.Metrics();
  const bool underlineAll = FontOf(dc).logFont.lfUnderline;

  DrawTarget clipped = t;
  // Only the copy is narrowed; the caller's target keeps its clip.
  if (paint.clip) clipped.clip = t.clip.Intersect(t.ToSurface(*paint.clip));

  const int left = paint.x;
  const int top = paint.y;
  const Rect cells = t.ToSurface({left, top, left + TextWidth(face, paint.text), top + m.Height()});
  // The background goes first, as it would otherwise cover the ink.
  if (paint.opaque) Fill(clipped, cells, dc.bkColour, RasterOp::FromCode(PATCOPY));

  int pen = left;
  for (std::size_t i = 0; i < paint.text.size(); ++i) {
    const Glyph& g = face.GlyphOf(static_cast<unsigned char>(paint.text[i]));
    if (t.surface.Mono()) {
      Ink<MonoPixel>(clipped, g, pen + g.left, top + g.top, dc.textColour);
    } else {
      Ink<ColourPixel>(clipped, g, pen + g.left, top + g.top, dc.textColour);
    }
    // The size test lets the flags be empty or shorter than the text; characters past their end
    // aren't underlined one by one.
    if (underlineAll || (i < paint.underlined.size() && paint.underlined[i])) {
      // With top 100 and ascent 13 the line is the single row 114, as wide as the character's
      // advance.
      const int y = top + m.ascent + 1;
      Fill(clipped, t.ToSurface({pen, y, pen + g.advance, y + 1}), dc.textColour,
           RasterOp::FromCode(PATCOPY));
    }
    pen += g.advance;
  }
  clipped.Changed(cells);
}

}  // namespace platform::gdi

using namespace platform::gdi;

BOOL TextOut(HDC hdc, int nXStart, int nYStart, LPCSTR lpszString, int cbString) {
  const auto t = TargetOf(hdc);
  // A null string is accepted when its length is 0: it paints nothing and the call still succeeds.
  if (!t || (!lpszString && cbString > 0) || cbString < 0) return FALSE;
  PaintText(*t, {.x = nXStart,
                 .y = nYStart,
                 .text = std::string_view(lpszString, cbString),
                 .opaque = t->dc->bkMode == OPAQUE});
  return TRUE;
}

DWORD GetTextExtent(HDC hdc, LPCSTR lpszString, int cbString) {
  const Dc* dc = ObjectTable::Get().Find<Dc>(hdc.value);
  if (!dc || (!lpszString && cbString > 0) || cbString < 0) return 0;
  const FontFace& face = FaceOf(*dc);
  const int width = TextWidth(face, std::string_view(lpszString, cbString));
  // The width goes in the low word and the height in the high one: 40 by 16 gives 0x00100028.
  return static_cast<DWORD>(
      MAKELONG(static_cast<WORD>(width), static_cast<WORD>(face.Metrics().Height())));
}
