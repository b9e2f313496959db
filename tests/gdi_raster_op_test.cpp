// Ternary raster operations of BitBlt, on monochrome and colour bitmaps and across
// the two formats.
#include <gtest/gtest.h>

#include <functional>

#include "gdi_test_support.h"

namespace {

using gdi_test::MemoryBitmap;

// Checks BitBlt against a table of formulas, one for each raster operation. The first two tests
// run the whole table, once over single bits and once over 24-bit colours, with BrushIn supplying
// the pattern. The others cover what the table leaves out: a blit without a source, the conversion
// between monochrome and colour in both directions, and a coloured brush on a monochrome bitmap.
// In the conversions it matters which DC holds the text and background colours, so the tests give
// the other DC misleading ones.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// A raster operation and what it gives for pattern, source and destination values; the values
// are whole pixels of 24 bits, so the same formula serves for single bits.
struct RopCase {
  const char* name;
  DWORD rop;
  // Formulas with a complement also set bits above the ones in use, so callers mask the result:
  // with 1 for monochrome, with 0xFFFFFF for colour.
  std::function<DWORD(DWORD p, DWORD s, DWORD d)> result;
};

const RopCase kRops[] = {
    {"SRCCOPY", SRCCOPY, [](DWORD, DWORD s, DWORD) { return s; }},
    {"SRCPAINT", SRCPAINT, [](DWORD, DWORD s, DWORD d) { return s | d; }},
    {"SRCAND", SRCAND, [](DWORD, DWORD s, DWORD d) { return s & d; }},
    {"SRCINVERT", SRCINVERT, [](DWORD, DWORD s, DWORD d) { return s ^ d; }},
    {"SRCERASE", SRCERASE, [](DWORD, DWORD s, DWORD d) { return s & ~d; }},
    {"NOTSRCCOPY", NOTSRCCOPY, [](DWORD, DWORD s, DWORD) { return ~s; }},
    {"NOTSRCERASE", NOTSRCERASE, [](DWORD, DWORD s, DWORD d) { return ~(s | d); }},
    {"MERGECOPY", MERGECOPY, [](DWORD p, DWORD s, DWORD) { return p & s; }},
    {"MERGEPAINT", MERGEPAINT, [](DWORD, DWORD s, DWORD d) { return ~s | d; }},
    {"PATCOPY", PATCOPY, [](DWORD p, DWORD, DWORD) { return p; }},
    {"PATPAINT", PATPAINT, [](DWORD p, DWORD s, DWORD d) { return p | ~s | d; }},
    {"PATINVERT", PATINVERT, [](DWORD p, DWORD, DWORD d) { return p ^ d; }},
    {"DSTINVERT", DSTINVERT, [](DWORD, DWORD, DWORD d) { return ~d; }},
    {"BLACKNESS", BLACKNESS, [](DWORD, DWORD, DWORD) { return DWORD{0}; }},
    {"WHITENESS", WHITENESS, [](DWORD, DWORD, DWORD) { return DWORD{0xFFFFFF}; }},
    // Two of the rest, by their index alone: D AND NOT P, and (S AND P) OR (NOT S AND D).
    {"DPna", 0x000A0329, [](DWORD p, DWORD, DWORD d) { return d & ~p; }},
    {"DSPDxax", 0x00E20746, [](DWORD p, DWORD s, DWORD d) { return (s & p) | (~s & d); }},
};

// Selects a solid brush into a DC for the scope.
class BrushIn {
 public:
  // Declare it after the bitmap whose DC it uses. It is then destroyed first, while that DC still
  // exists.
  BrushIn(HDC dc, COLORREF colour) : dc_(dc), brush_(CreateSolidBrush(colour)) {
    old_ = SelectObject(dc_, brush_);
  }
  ~BrushIn() {
    // The old brush goes back first, because a selected brush cannot be deleted.
    SelectObject(dc_, old_);
    DeleteObject(brush_);
  }

 private:
  HDC dc_;
  HBRUSH brush_;
  HGDIOBJ old_;
};

DWORD Bit(COLORREF c) { return c == kWhite ? 1 : 0; }

TEST(RasterOpTest, MonochromeTruthTable) {
  // Source bits 0 0 1 1 against destination bits 0 1 0 1, with the pattern 0 and 1.
  for (const RopCase& c : kRops) {
    // Two patterns times four pixels cover all eight combinations of P, S and D.
    for (COLORREF pattern : {kBlack, kWhite}) {
      MemoryBitmap src(4, 1, kBlack, true);
      MemoryBitmap dst(4, 1, kBlack, true);
      SetPixel(src.dc(), 2, 0, kWhite);
      SetPixel(src.dc(), 3, 0, kWhite);
      SetPixel(dst.dc(), 1, 0, kWhite);
      SetPixel(dst.dc(), 3, 0, kWhite);
      BrushIn brush(dst.dc(), pattern);
      ASSERT_TRUE(BitBlt(dst.dc(), 0, 0, 4, 1, src.dc(), 0, 0, c.rop));
      for (int x = 0; x < 4; ++x) {
        // This undoes the setup above: x = 2 is binary 10, so S is 1 and D is 0.
        const DWORD s = x >> 1;
        const DWORD d = x & 1;
        // For NOTSRCCOPY with S = 0 the formula gives 0xFFFFFFFF, and the mask leaves the 1 that a
        // white pixel stands for.
        EXPECT_EQ(Bit(dst.At(x, 0)), c.result(Bit(pattern), s, d) & 1)
            << c.name << " P=" << Bit(pattern) << " S=" << s << " D=" << d;
      }
    }
  }
}

TEST(RasterOpTest, ColourOperatesOnEveryBitOfEveryChannel) {
  // The channels differ within each value, so channels mixed up between the operands would show.
  // For SRCINVERT the red channel is 0xF0 ^ 0xCC = 0x3C.
  const COLORREF p = RGB(0x0F, 0x33, 0xC3);
  const COLORREF s = RGB(0xF0, 0x55, 0x3C);
  const COLORREF d = RGB(0xCC, 0xAA, 0x99);
  for (const RopCase& c : kRops) {
    MemoryBitmap src(3, 2, s);
    MemoryBitmap dst(3, 2, d);
    BrushIn brush(dst.dc(), p);
    ASSERT_TRUE(BitBlt(dst.dc(), 0, 0, 3, 2, src.dc(), 0, 0, c.rop));
    // The bottom right pixel is checked, so the blit has to reach the far corner.
    EXPECT_EQ(dst.At(2, 1), c.result(p, s, d) & 0xFFFFFF) << c.name;
  }
}

TEST(RasterOpTest, WithoutASourceBitBltUsesTheBrushAndRefusesSourceOperations) {
  MemoryBitmap dst(4, 4, RGB(0x12, 0x34, 0x56));
  BrushIn brush(dst.dc(), RGB(0xFF, 0x00, 0x0F));
  // PATINVERT combines only pattern and destination, so a null source is allowed.
  EXPECT_TRUE(BitBlt(dst.dc(), 0, 0, 2, 2, HDC(), 0, 0, PATINVERT));
  // Red becomes 0x12 ^ 0xFF = 0xED and blue 0x56 ^ 0x0F = 0x59, while green meets a zero and
  // stays.
  EXPECT_EQ(dst.At(1, 1), RGB(0x12 ^ 0xFF, 0x34, 0x56 ^ 0x0F));
  EXPECT_EQ(dst.At(2, 2), RGB(0x12, 0x34, 0x56));
  EXPECT_FALSE(BitBlt(dst.dc(), 0, 0, 2, 2, HDC(), 0, 0, SRCCOPY));
  // The refused operation must not have touched the destination, which still shows the earlier
  // inversion.
  EXPECT_EQ(dst.At(0, 0), RGB(0x12 ^ 0xFF, 0x34, 0x56 ^ 0x0F));
}

TEST(RasterOpTest, ColourToMonochromeMarksTheSourceBackgroundColour) {
  const COLORREF key = RGB(128, 128, 128);
  MemoryBitmap src(3, 1, RGB(10, 20, 30));
  SetPixel(src.dc(), 1, 0, key);
  // One step of blue away from the key must count as different: the match is exact, not the
  // nearest colour.
  SetPixel(src.dc(), 2, 0, RGB(128, 128, 129));
  SetBkColor(src.dc(), key);
  MemoryBitmap dst(3, 1, kBlack, true);
  // The destination's colours play no part.
  SetBkColor(dst.dc(), RGB(10, 20, 30));
  SetTextColor(dst.dc(), key);

  ASSERT_TRUE(BitBlt(dst.dc(), 0, 0, 3, 1, src.dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(dst.Pixels(), (std::vector<COLORREF>{kBlack, kWhite, kBlack}));

  // The converted source takes part in the operation like a monochrome one.
  ASSERT_TRUE(BitBlt(dst.dc(), 0, 0, 3, 1, src.dc(), 0, 0, SRCINVERT));
  EXPECT_EQ(dst.Pixels(), (std::vector<COLORREF>{kBlack, kBlack, kBlack}));
  ASSERT_TRUE(BitBlt(dst.dc(), 0, 0, 3, 1, src.dc(), 0, 0, NOTSRCCOPY));
  EXPECT_EQ(dst.Pixels(), (std::vector<COLORREF>{kWhite, kBlack, kWhite}));
}

TEST(RasterOpTest, MonochromeToColourTakesTheDestinationColours) {
  const COLORREF text = RGB(200, 16, 0);
  const COLORREF back = RGB(0, 40, 220);
  MemoryBitmap src(2, 1, kBlack, true);
  SetPixel(src.dc(), 1, 0, kWhite);
  // The source's colours play no part.
  SetTextColor(src.dc(), RGB(1, 2, 3));
  SetBkColor(src.dc(), RGB(4, 5, 6));
  MemoryBitmap dst(2, 1, RGB(0xFF, 0x0F, 0xF0));
  SetTextColor(dst.dc(), text);
  SetBkColor(dst.dc(), back);

  // A 0 bit stands for the text colour and a 1 bit for the background colour, and the AND is then
  // done on those colours. The results are RGB(200, 0, 0) and RGB(0, 8, 208).
  ASSERT_TRUE(BitBlt(dst.dc(), 0, 0, 2, 1, src.dc(), 0, 0, SRCAND));
  EXPECT_EQ(dst.At(0, 0), RGB(0xFF, 0x0F, 0xF0) & text);
  EXPECT_EQ(dst.At(1, 0), RGB(0xFF, 0x0F, 0xF0) & back);
  ASSERT_TRUE(BitBlt(dst.dc(), 0, 0, 2, 1, src.dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(dst.Pixels(), (std::vector<COLORREF>{text, back}));
}

TEST(RasterOpTest, ABrushOnMonochromeIsTheNearerOfBlackAndWhite) {
  MemoryBitmap dst(2, 1, kBlack, true);
  {
    BrushIn light(dst.dc(), RGB(192, 192, 192));
    BitBlt(dst.dc(), 0, 0, 1, 1, HDC(), 0, 0, PATCOPY);
  }
  BrushIn dark(dst.dc(), RGB(64, 64, 64));
  BitBlt(dst.dc(), 1, 0, 1, 1, HDC(), 0, 0, PATCOPY);
  EXPECT_EQ(dst.Pixels(), (std::vector<COLORREF>{kWhite, kBlack}));
}

}  // namespace
