// Rectangles filled with brushes, and single pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gdi_test_support.h"

namespace {

using gdi_test::MemoryBitmap;
using gdi_test::PixelAt;

// Draws on small memory bitmaps and checks the result pixel by pixel. The fill test renders the
// whole bitmap through Picture, so a fill that is off by one pixel appears as a readable drawing
// in the failure message. The pixel test writes with SetPixel and reads back through PixelAt, on a
// colour and on a monochrome bitmap.
constexpr COLORREF kBack = RGB(0, 0, 255);
constexpr COLORREF kInk = RGB(255, 0, 0);
constexpr COLORREF kFill = RGB(0, 200, 0);

// The bitmap as rows of characters: '.' background, 'o' fill.
std::vector<std::string> Picture(const MemoryBitmap& b) {
  std::vector<std::string> rows;
  for (int y = 0; y < b.height(); ++y) {
    std::string row;
    for (int x = 0; x < b.width(); ++x) {
      const COLORREF c = b.At(x, y);
      row += c == kBack ? '.' : c == kFill ? 'o' : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

TEST(DrawTest, FillExcludesRightAndBottom) {
  MemoryBitmap b(6, 5, kBack);
  HBRUSH brush = CreateSolidBrush(kFill);
  RECT fill{1, 1, 3, 3};
  // Edges 1 and 3 cover columns and rows 1 and 2, so four pixels change.
  EXPECT_TRUE(FillRect(b.dc(), &fill, brush));
  DeleteObject(brush);
  EXPECT_EQ(Picture(b), (std::vector<std::string>{"......",  //
                                                  ".oo...",  //
                                                  ".oo...",  //
                                                  "......",  //
                                                  "......"}));
}

TEST(DrawTest, PixelsInsideAndOutside) {
  MemoryBitmap b(3, 3, kBack);
  EXPECT_EQ(SetPixel(b.dc(), 1, 1, kInk), kInk);
  EXPECT_EQ(PixelAt(b.dc(), 1, 1), kInk);
  // Column 3 is one past the end of a bitmap 3 wide.
  EXPECT_EQ(SetPixel(b.dc(), 3, 0, kInk), COLORREF{0xFFFFFFFF});
  MemoryBitmap mono(2, 1, RGB(0, 0, 0), true);
  // A one-bit pixel keeps black or white, and SetPixel returns the colour stored, not the one
  // passed in.
  EXPECT_EQ(SetPixel(mono.dc(), 0, 0, RGB(200, 200, 200)), RGB(255, 255, 255));
  EXPECT_EQ(PixelAt(mono.dc(), 0, 0), RGB(255, 255, 255));
}

}  // namespace
