// Fonts and text: metrics, TextOut, GetTextExtent and DrawText's layout, on memory DCs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "gdi/font_catalog.h"
#include "gdi_test_support.h"

namespace {

using gdi_test::MemoryBitmap;

// Checks fonts and text by their metrics and by the pixels they leave on a Canvas, where white is
// ink, black is the background of the character cells and green is untouched. FontIn selects a
// font for a scope, Width and LineHeight measure with whatever font the DC holds, and BoxOf finds
// the extent of one colour. The DrawText tests mostly draw the same text a second time with
// TextOut at computed positions and compare all pixels, so they rest on the TextOut tests. The
// last test writes a picture for a person to look at.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kGreen = RGB(0, 128, 0);

// A font made from a LOGFONT and selected into a DC for the scope.
class FontIn {
 public:
  FontIn(HDC dc, const char* face, int height, int weight) : dc_(dc) {
    LOGFONT lf{};
    // The sign is kept: below zero it is the height of the em, above zero that of the cell, and
    // zero asks for the default.
    lf.lfHeight = static_cast<std::int16_t>(height);
    lf.lfWeight = static_cast<std::int16_t>(weight);
    // The structure was zeroed, and at most LF_FACESIZE - 1 characters are copied, so the name
    // stays terminated however long it is.
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    font_ = CreateFontIndirect(&lf);
    old_ = SelectObject(dc_, font_);
  }
  ~FontIn() {
    // The font has to leave the DC before it can be deleted. Nested FontIn objects unwind in
    // reverse, each putting back the one before.
    SelectObject(dc_, old_);
    DeleteObject(font_);
  }

 private:
  HDC dc_;
  HFONT font_;
  HGDIOBJ old_;
};

constexpr int kW = 200;
constexpr int kH = 80;

// A green canvas with white text on black, opaque, in the system font.
struct Canvas : MemoryBitmap {
  Canvas() : MemoryBitmap(kW, kH, kGreen) {
    // The base class has made the DC and filled it by now. Opaque mode and the system font are the
    // defaults of a new DC and need no call.
    SetTextColor(dc(), kWhite);
    SetBkColor(dc(), kBlack);
  }
};

// GetTextExtent packs the width into the low word and the height into the high word.
int Width(HDC dc, const std::string& s) { return LOWORD(GetTextExtent(dc, s.data(), s.size())); }
int LineHeight(HDC dc) {
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  return tm.tmHeight;
}

// The columns and rows with a pixel of the colour; empty when there is none.
struct Box {
  // The box starts inside out, so the first matching pixel sets all four sides, and a box without
  // a match stays empty. The start values suit bitmaps of at most kW by kH.
  int left = kW, top = kH, right = 0, bottom = 0;
  bool Empty() const { return right <= left; }
};
Box BoxOf(const MemoryBitmap& b, COLORREF colour) {
  Box box;
  for (int y = 0; y < b.height(); ++y) {
    for (int x = 0; x < b.width(); ++x) {
      if (b.At(x, y) != colour) continue;
      box.left = std::min(box.left, x);
      box.top = std::min(box.top, y);
      // Right and bottom are exclusive, so right - left is the width: a single pixel at x = 10
      // gives 10 and 11.
      box.right = std::max(box.right, x + 1);
      box.bottom = std::max(box.bottom, y + 1);
    }
  }
  return box;
}

// The system font is Windows 3.1's of the VGA, with its metrics and its widths: the saver's
// prompt takes the 66 columns that it takes on Windows.
TEST(FontTest, SystemFontHasTheMetricsOfWindowsVgaSystemFont) {
  Canvas c;
  for (const char* face : {"", "System"}) {
    SCOPED_TRACE(*face ? "CreateFont(\"System\")" : "the DC's own font");
    // With an empty name nothing is selected and the DC's own font is measured. Otherwise the font
    // lives until the end of the pass.
    std::optional<FontIn> in;
    if (*face) in.emplace(c.dc(), face, 0, FW_NORMAL);
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(c.dc(), &tm));
    EXPECT_EQ(tm.tmHeight, 16);
    EXPECT_EQ(tm.tmAscent, 13);
    EXPECT_EQ(tm.tmInternalLeading, 3);
    EXPECT_EQ(tm.tmAveCharWidth, 7);
    EXPECT_EQ(tm.tmMaxCharWidth, 15);
    // Normal weight was asked for by name, but the metrics report the face that was found, and
    // that one is bold.
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    // Despite its name in the Windows headers, TMPF_FIXED_PITCH, this bit is set when the pitch is
    // variable.
    EXPECT_TRUE(tm.tmPitchAndFamily & 1) << "proportional";
    // Empty text has no width but still the height of a line.
    EXPECT_EQ(GetTextExtent(c.dc(), "", 0), static_cast<DWORD>(MAKELONG(0, 16)));
    EXPECT_EQ(GetTextExtent(c.dc(), "C:\\DOS> _", 9), static_cast<DWORD>(MAKELONG(66, 16)));
  }
}

TEST(FontTest, DialogFontsHaveWindowsCellSizes) {
  Canvas c;
  TEXTMETRIC tm;

  // 8 points, asked for by the em's height or by the cell's.
  for (int height : {-11, 13}) {
    // Both heights must lead to the same face: an em of 11 plus 2 rows of internal leading is a
    // cell of 13.
    FontIn dialog(c.dc(), "MS Sans Serif", height, FW_BOLD);
    ASSERT_TRUE(GetTextMetrics(c.dc(), &tm));
    EXPECT_EQ(tm.tmHeight, 13) << height;
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    EXPECT_NEAR(tm.tmAveCharWidth, 6, 1);
  }
  FontIn helv(c.dc(), "Helv", -11, FW_NORMAL);
  ASSERT_TRUE(GetTextMetrics(c.dc(), &tm));
  EXPECT_EQ(tm.tmHeight, 13);
  EXPECT_EQ(tm.tmWeight, FW_NORMAL);
  EXPECT_TRUE(tm.tmPitchAndFamily & 1) << "proportional";
}

// Every face of the catalog was compiled in and reads as a bitmap font of its cell size.
TEST(FontTest, EveryEmbeddedFaceHasGlyphsForWindowsAnsi) {
  const auto faces = platform::gdi::EmbeddedFaces();
  for (int i = 0; i < static_cast<int>(faces.size()); ++i) {
    const platform::gdi::FontFace& face = platform::gdi::LoadedFace(i);
    // The same index serves the catalog and the loaded faces, so the two must keep the same order.
    EXPECT_EQ(face.Metrics().Height(), faces[i].cellHeight) << faces[i].file;
    // The characters are A, a umlaut, sharp s, the euro sign and the low double quote of Windows
    // code page 1252. The unsigned type keeps the codes above 127 positive.
    for (unsigned char c : {'A', '\xE4', '\xDF', '\x80', '\x84'}) {
      const platform::gdi::Glyph& g = face.GlyphOf(c);
      EXPECT_GT(g.advance, 0) << faces[i].file << " " << int{c};
      // An advance alone would let a blank glyph pass, so at least one bit has to be set.
      EXPECT_NE(std::count(g.bits.begin(), g.bits.end(), 1), 0) << faces[i].file << " " << int{c};
    }
  }
}

// The mask of a password field in a dialog: in the 8-point dialog fonts '*' is a star five
// pixels wide and four high, not a cross of three by three.
TEST(FontTest, TheDialogFontsAsteriskIsAStar) {
  struct Case {
    const char* face;
    int height;
    int weight;
  };
  for (const Case& font :
       {Case{"MS Sans Serif", -11, FW_BOLD}, Case{"MS Sans Serif", -11, FW_NORMAL},
        Case{"Helv", -11, FW_BOLD}, Case{"Helv", -10, FW_BOLD}}) {
    SCOPED_TRACE(std::string(font.face) + " " + std::to_string(font.height) + " " +
                 std::to_string(font.weight));
    Canvas c;
    FontIn in(c.dc(), font.face, font.height, font.weight);
    TextOut(c.dc(), 10, 10, "*", 1);
    const Box ink = BoxOf(c, kWhite);
    // White pixels are the star itself; the black box found further down is its whole cell.
    EXPECT_EQ(ink.right - ink.left, 5);
    EXPECT_EQ(ink.bottom - ink.top, 4);
    EXPECT_GE(Width(c.dc(), "*"), 6) << "the star's advance";
    const Box cell = BoxOf(c, kBlack);
    // Tops are compared, so the star has to start in the upper half of the line.
    EXPECT_LT(ink.top - cell.top, LineHeight(c.dc()) / 2) << "above the middle of the cell";
  }
}

TEST(FontTest, ClosestFaceBySizeWeightAndPitch) {
  Canvas c;
  const std::string sample = "Bildschirmschoner";
  // This font stays selected for the rest of the scope; each inner block selects another over it
  // and then returns to it.
  FontIn normal(c.dc(), "Helv", -11, FW_NORMAL);
  const int normalWidth = Width(c.dc(), sample);
  {
    FontIn bold(c.dc(), "Helv", -11, FW_BOLD);
    EXPECT_GT(Width(c.dc(), sample), normalWidth);
  }
  {
    FontIn big(c.dc(), "Helv", -24, FW_NORMAL);
    // The cell is taller than the em asked for, because it includes the internal leading.
    EXPECT_GT(LineHeight(c.dc()), 24);
  }
  {
    FontIn between(c.dc(), "Helv", -13, FW_NORMAL);
    // No exact size is demanded for a height between others: any cell of 14 to 16 rows will do.
    EXPECT_LE(std::abs(LineHeight(c.dc()) - 15), 1);
  }
  FontIn courier(c.dc(), "Courier", 13, FW_NORMAL);
  // In a face of fixed pitch the narrowest and the widest letters take the same room.
  EXPECT_EQ(Width(c.dc(), "iiii"), Width(c.dc(), "MMMM"));
  TEXTMETRIC tm;
  GetTextMetrics(c.dc(), &tm);
  EXPECT_FALSE(tm.tmPitchAndFamily & 1);
}

TEST(TextOutTest, OpaqueFillsTheCellsAndTheExtentBoundsTheInk) {
  for (int mode : {OPAQUE, TRANSPARENT}) {
    Canvas c;
    SetBkMode(c.dc(), mode);
    const std::string text = "Wg\xE4_|";
    const DWORD extent = GetTextExtent(c.dc(), text.data(), text.size());
    ASSERT_TRUE(TextOut(c.dc(), 10, 20, text.data(), text.size()));
    const Box ink = BoxOf(c, kWhite);
    ASSERT_FALSE(ink.Empty());
    EXPECT_GE(ink.left, 10);
    EXPECT_GE(ink.top, 20);
    // The extent is only an upper bound for the ink, whereas in opaque mode the black cells must
    // fill it exactly.
    EXPECT_LE(ink.right, 10 + LOWORD(extent));
    EXPECT_LE(ink.bottom, 20 + HIWORD(extent));
    // The last character's ink reaches into the last few columns of the extent.
    EXPECT_GT(ink.right, 10 + LOWORD(extent) - Width(c.dc(), "|"));
    const Box cells = BoxOf(c, kBlack);
    if (mode == OPAQUE) {
      EXPECT_EQ(cells.left, 10);
      EXPECT_EQ(cells.top, 20);
      EXPECT_EQ(cells.right, 10 + LOWORD(extent));
      EXPECT_EQ(cells.bottom, 20 + HIWORD(extent));
    } else {
      EXPECT_TRUE(cells.Empty());
    }
    // Nothing else changed.
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        const bool inCells =
            x >= 10 && x < 10 + LOWORD(extent) && y >= 20 && y < 20 + HIWORD(extent);
        if (!inCells) {
          ASSERT_EQ(c.At(x, y), kGreen) << x << "," << y;
        }
      }
    }
  }
}

TEST(TextOutTest, ExtentsAddUpCharacterByCharacter) {
  Canvas c;
  for (const std::string text : {"C:\\DOS> _", "Kennwort\xE4nderung", "ma\xDF \x80\x84\x93"}) {
    int sum = 0;
    // The sum holds only if characters are placed by their own advance, without kerning between
    // pairs.
    for (char ch : text) sum += Width(c.dc(), std::string(1, ch));
    EXPECT_EQ(Width(c.dc(), text), sum) << text;
  }
  EXPECT_GT(Width(c.dc(), "\x80"), 0) << "the euro sign has a glyph";
}

// What DrawText draws is what TextOut draws of the lines it should make.
struct LayoutCase {
  const char* name;
  std::string text;
  int width;  // of the rectangle, from the left edge at 4
  std::vector<std::string> lines;
};

TEST(DrawTextTest, BreaksLinesAtLineEndsAndBetweenWords) {
  Canvas probe;
  HDC p = probe.dc();
  // The widths are measured with the font in use, so each case sits right at its break. Ten
  // letters in room for four, for example, must give lines of 4, 4 and 2.
  const LayoutCase cases[] = {
      {"two words fit", "aaa bbb ccc", Width(p, "aaa bbb") + 1, {"aaa bbb", "ccc"}},
      {"blanks at the break are dropped", "aaa   aaa", Width(p, "aaa") + 2, {"aaa", "aaa"}},
      {"line ends", "one\ntwo\r\nthree", 150, {"one", "two", "three"}},
      {"a long word is broken", "aaaaaaaaaa", Width(p, "aaaa"), {"aaaa", "aaaa", "aa"}},
      {"after a word", "ab aaaaaaaaaa", Width(p, "aaaa"), {"ab", "aaaa", "aaaa", "aa"}},
      {"blanks kept when the line fits", "C:\\DOS>   ", 95, {"C:\\DOS>   "}},
      {"the prompt", "C:\\DOS> _", 95, {"C:\\DOS> _"}},
  };
  for (const LayoutCase& lc : cases) {
    Canvas drawn;
    RECT r{4, 2, static_cast<std::int16_t>(4 + lc.width), kH};
    const int height = DrawText(drawn.dc(), lc.text.data(), lc.text.size(), &r, DT_WORDBREAK);
    // DrawText returns the height of the text, one line height for each line made.
    EXPECT_EQ(height, LineHeight(p) * static_cast<int>(lc.lines.size())) << lc.name;

    Canvas expected;
    for (std::size_t i = 0; i < lc.lines.size(); ++i) {
      TextOut(expected.dc(), 4, 2 + static_cast<int>(i) * LineHeight(p), lc.lines[i].data(),
              lc.lines[i].size());
    }
    // The black cells are compared too, so blanks kept or dropped at the end of a line make a
    // difference although they have no ink.
    EXPECT_EQ(drawn.Pixels(), expected.Pixels()) << lc.name;

    // The bottom starts far too small on purpose: DT_CALCRECT has to replace it with the height
    // measured.
    RECT calc{4, 2, static_cast<std::int16_t>(4 + lc.width), 3};
    EXPECT_EQ(
        DrawText(drawn.dc(), lc.text.data(), lc.text.size(), &calc, DT_WORDBREAK | DT_CALCRECT),
        height);
    EXPECT_EQ(calc.bottom, 2 + height) << lc.name;
  }
}

TEST(DrawTextTest, ClipsToTheRectangleUnlessToldNotTo) {
  const std::string text = "Bildschirmschoner";
  for (bool noClip : {false, true}) {
    Canvas c;
    // The rectangle is half as wide as the text and 10 rows high, less than a line of 16, so
    // clipping shows on the right and at the bottom.
    RECT r{10, 10, static_cast<std::int16_t>(10 + Width(c.dc(), text) / 2), 20};
    DrawText(c.dc(), text.data(), text.size(), &r, noClip ? DT_NOCLIP : DT_LEFT);
    const Box ink = BoxOf(c, kWhite);
    const Box cells = BoxOf(c, kBlack);
    if (noClip) {
      // Without clipping, ink and cells run past the edges that bound them in the other pass.
      EXPECT_GT(ink.right, r.right);
      EXPECT_GT(cells.bottom, r.bottom);
    } else {
      // The black background must end exactly at the rectangle, while the ink only has to stay
      // inside it.
      EXPECT_EQ(cells.left, r.left);
      EXPECT_EQ(cells.top, r.top);
      EXPECT_EQ(cells.right, r.right);
      EXPECT_EQ(cells.bottom, r.bottom);
      EXPECT_LE(ink.right, r.right);
    }
  }
}

TEST(DrawTextTest, AlignsSingleLines) {
  const std::string text = "Hilfe";
  struct Case {
    UINT format;
    int x;  // where the text starts in a rectangle 100 wide and 40 high at (20, 10)
    int y;
  };
  Canvas probe;
  // Positions are derived from the measured text. With a line of 16 rows, centring vertically
  // gives 10 + (40 - 16) / 2 = 22 and bottom alignment 50 - 16 = 34.
  const int w = Width(probe.dc(), text);
  const int h = LineHeight(probe.dc());
  const Case cases[] = {
      {DT_LEFT | DT_TOP, 20, 10},
      {DT_CENTER, 20 + (100 - w) / 2, 10},
      {DT_RIGHT, 120 - w, 10},
      {DT_SINGLELINE | DT_VCENTER | DT_CENTER, 20 + (100 - w) / 2, 10 + (40 - h) / 2},
      {DT_SINGLELINE | DT_BOTTOM | DT_RIGHT, 120 - w, 50 - h},
  };
  for (const Case& cs : cases) {
    Canvas drawn;
    RECT r{20, 10, 120, 50};
    DrawText(drawn.dc(), text.data(), text.size(), &r, cs.format);
    Canvas expected;
    TextOut(expected.dc(), cs.x, cs.y, text.data(), text.size());
    EXPECT_EQ(drawn.Pixels(), expected.Pixels()) << cs.format;
  }
}

TEST(DrawTextTest, AmpersandUnderlinesTheNextLetter) {
  Canvas drawn;
  RECT r{0, 0, kW, kH};
  // A length of -1 means that the text ends at its terminating zero.
  DrawText(drawn.dc(), "&Altes", -1, &r, DT_LEFT);
  Canvas plain;
  TextOut(plain.dc(), 0, 0, "Altes", 5);
  TEXTMETRIC tm;
  GetTextMetrics(plain.dc(), &tm);
  const int a = Width(plain.dc(), "A");
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      // The line lies one row below the first row under the baseline, row 14 for an ascent of 13,
      // and is as wide as the advance of the A.
      const bool underline = y == tm.tmAscent + 1 && x < a;
      // Everything but the underline must match the text drawn without the ampersand, so the
      // prefix may take no room.
      ASSERT_EQ(drawn.At(x, y), underline ? kWhite : plain.At(x, y)) << x << "," << y;
    }
  }

  struct Case {
    const char* text;
    UINT format;
    const char* shown;
  };
  // A doubled ampersand shows as one, and with DT_NOPREFIX it is an ordinary character.
  for (const Case& cs : {Case{"A && B", 0, "A & B"}, Case{"&A", DT_NOPREFIX, "&A"}}) {
    Canvas d;
    RECT rr{0, 0, kW, kH};
    DrawText(d.dc(), cs.text, -1, &rr, cs.format);
    Canvas e;
    TextOut(e.dc(), 0, 0, cs.shown, std::strlen(cs.shown));
    EXPECT_EQ(d.Pixels(), e.Pixels()) << cs.text;
  }
}

TEST(DrawTextTest, ExpandsTabsToEightAverageCharacters) {
  Canvas drawn;
  RECT r{0, 0, kW, kH};
  DrawText(drawn.dc(), "a\tb", 3, &r, DT_EXPANDTABS);
  Canvas expected;
  TEXTMETRIC tm;
  GetTextMetrics(expected.dc(), &tm);
  // The background is expected to run unbroken across the gap left by the tab. With an average
  // width of 7 the b starts at 8 * 7 = 56, counted from the start of the line, not from the end of
  // the a.
  RECT cells{0, 0, static_cast<std::int16_t>(8 * tm.tmAveCharWidth + Width(expected.dc(), "b")),
             static_cast<std::int16_t>(tm.tmHeight)};
  FillRect(expected.dc(), &cells, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  TextOut(expected.dc(), 0, 0, "a", 1);
  TextOut(expected.dc(), 8 * tm.tmAveCharWidth, 0, "b", 1);
  EXPECT_EQ(drawn.Pixels(), expected.Pixels());
}

TEST(DrawTextTest, CalcRectMeasuresWithoutDrawing) {
  Canvas c;
  // The rectangle is a single pixel, so the right and bottom checked below have to come from
  // measuring.
  RECT r{5, 5, 6, 6};
  EXPECT_EQ(DrawText(c.dc(), "Kennwort", -1, &r, DT_CALCRECT), LineHeight(c.dc()));
  EXPECT_EQ(r.right, 5 + Width(c.dc(), "Kennwort"));
  EXPECT_EQ(r.bottom, 5 + LineHeight(c.dc()));
  EXPECT_TRUE(BoxOf(c, kWhite).Empty());
  EXPECT_TRUE(BoxOf(c, kBlack).Empty());
}

// The prompt's cursor: the three blanks of the second text cover the blank and the underscore
// of the first, cell for cell.
TEST(DrawTextTest, PromptBlanksCoverTheCursor) {
  Canvas c;
  RECT r{5, 10, 100, 50};
  DrawText(c.dc(), "C:\\DOS> _", 9, &r, DT_WORDBREAK);
  // This is where the cell after the prompt's last visible character begins.
  const int prefix = 5 + Width(c.dc(), "C:\\DOS>");
  // Without ink in the cursor's cells to begin with, the test that it gets covered would prove
  // nothing.
  bool cursor = false;
  for (int y = 10; y < 10 + LineHeight(c.dc()); ++y) {
    for (int x = prefix; x < prefix + Width(c.dc(), " _"); ++x) cursor |= c.At(x, y) == kWhite;
  }
  EXPECT_TRUE(cursor);
  // Equal widths are what lets three blanks replace a blank and an underscore without a remainder.
  EXPECT_EQ(Width(c.dc(), "   "), Width(c.dc(), " _"));

  // Nothing is erased in between: the opaque background of the blanks has to remove the cursor.
  DrawText(c.dc(), "C:\\DOS>   ", 10, &r, DT_WORDBREAK);
  Canvas expected;
  // The picture expected is the bare prompt on a black strip that reaches to the end of the
  // blanks.
  RECT cells{5, 10, static_cast<std::int16_t>(prefix + Width(c.dc(), "   ")),
             static_cast<std::int16_t>(10 + LineHeight(c.dc()))};
  FillRect(expected.dc(), &cells, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  TextOut(expected.dc(), 5, 10, "C:\\DOS>", 7);
  EXPECT_EQ(c.Pixels(), expected.Pixels());
}

TEST(TextRenderTest, PromptAndDialogTextPicture) {
  MemoryBitmap canvas(340, 90, RGB(192, 192, 192));
  HDC dc = canvas.dc();
  RECT black{0, 0, 110, 40};
  FillRect(dc, &black, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  SetTextColor(dc, kWhite);
  SetBkColor(dc, kBlack);
  RECT prompt{5, 10, 100, 50};
  DrawText(dc, "C:\\DOS> _", 9, &prompt, DT_WORDBREAK);

  // From here on the background colour equals the canvas, so the opaque cells do not show.
  SetTextColor(dc, kBlack);
  SetBkColor(dc, RGB(192, 192, 192));
  {
    FontIn bold(dc, "MS Sans Serif", -11, FW_BOLD);
    // The length counts bytes, one for each character. The escape ends after two digits because n
    // is not a hexadecimal digit.
    TextOut(dc, 120, 8, "Kennwort\xE4nderung", 16);
    TextOut(dc, 5, 45, "ma\xDFgeschneiderten Bildschirmschoner w\xFCnschen", 44);
  }
  {
    FontIn normal(dc, "Helv", -11, FW_NORMAL);
    TextOut(dc, 5, 62, "ma\xDFgeschneiderten Bildschirmschoner w\xFCnschen \x80 \x84\x93\x94", 50);
  }
  RECT label{120, 24, 330, 40};
  FontIn bold(dc, "MS Sans Serif", -11, FW_BOLD);
  DrawText(dc, "&Altes Kennwort && mehr", -1, &label, DT_LEFT);
  // Crisp: nothing but the colours drawn with, no shades in between.
  for (COLORREF c : canvas.Pixels()) {
    // The font is black or white on one of two backgrounds, so a fourth colour would mean smoothed
    // edges.
    ASSERT_TRUE(c == kWhite || c == kBlack || c == RGB(192, 192, 192)) << std::hex << c;
  }
  // The result is enlarged to 1020 by 270 pixels. Only the writing is checked, and it needs a /tmp
  // that can be written to.
  EXPECT_TRUE(gdi_test::WritePng("/tmp/gdi_text.png", canvas, 3));
}

}  // namespace
