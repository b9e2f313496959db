// Rectangles, lines and pixels with brushes and pens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gdi_test_support.h"

namespace {

using gdi_test::MemoryBitmap;

constexpr COLORREF kBack = RGB(0, 0, 255);
constexpr COLORREF kInk = RGB(255, 0, 0);
constexpr COLORREF kFill = RGB(0, 200, 0);

// The bitmap as rows of characters: '.' background, 'x' ink, 'o' fill, 'w' white.
std::vector<std::string> Picture(const MemoryBitmap& b) {
  std::vector<std::string> rows;
  for (int y = 0; y < b.height(); ++y) {
    std::string row;
    for (int x = 0; x < b.width(); ++x) {
      const COLORREF c = b.At(x, y);
      row += c == kBack                ? '.'
             : c == kInk               ? 'x'
             : c == kFill              ? 'o'
             : c == RGB(255, 255, 255) ? 'w'
                                       : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

// Brush and pen selected into a DC for the scope.
class Tools {
 public:
  Tools(HDC dc, int penStyle) : dc_(dc) {
    brush_ = CreateSolidBrush(kFill);
    pen_ = CreatePen(penStyle, 1, kInk);
    oldBrush_ = SelectObject(dc, brush_);
    oldPen_ = SelectObject(dc, pen_);
  }
  ~Tools() {
    SelectObject(dc_, oldBrush_);
    SelectObject(dc_, oldPen_);
    DeleteObject(brush_);
    DeleteObject(pen_);
  }
  HBRUSH brush() const { return brush_; }

 private:
  HDC dc_;
  HBRUSH brush_;
  HPEN pen_;
  HGDIOBJ oldBrush_, oldPen_;
};

TEST(DrawTest, FillExcludesRightAndBottom) {
  MemoryBitmap b(6, 5, kBack);
  Tools tools(b.dc(), PS_SOLID);
  RECT fill{1, 1, 3, 3};
  EXPECT_TRUE(FillRect(b.dc(), &fill, tools.brush()));
  EXPECT_EQ(Picture(b), (std::vector<std::string>{"......",  //
                                                  ".oo...",  //
                                                  ".oo...",  //
                                                  "......",  //
                                                  "......"}));
}

TEST(DrawTest, RectangleOutlinesInThePenAndFillsInTheBrush) {
  MemoryBitmap b(6, 5, kBack);
  Tools tools(b.dc(), PS_SOLID);
  EXPECT_TRUE(Rectangle(b.dc(), 0, 0, 5, 4));
  EXPECT_EQ(Picture(b), (std::vector<std::string>{"xxxxx.",  //
                                                  "xooox.",  //
                                                  "xooox.",  //
                                                  "xxxxx.",  //
                                                  "......"}));
  SelectObject(b.dc(), GetStockObject(NULL_PEN));
  SelectObject(b.dc(), GetStockObject(WHITE_BRUSH));
  EXPECT_TRUE(Rectangle(b.dc(), 3, 2, 6, 5));
  EXPECT_EQ(Picture(b)[2], "xooww.") << "without a pen the inside is a pixel smaller";
  EXPECT_EQ(Picture(b)[4], "......");
}

TEST(DrawTest, LinesLeaveOutTheirEndPoint) {
  MemoryBitmap b(6, 4, kBack);
  Tools tools(b.dc(), PS_SOLID);
  MoveTo(b.dc(), 0, 0);
  EXPECT_TRUE(LineTo(b.dc(), 5, 0));
  EXPECT_EQ(b.At(5, 0), kBack);
  EXPECT_TRUE(LineTo(b.dc(), 5, 3));
  EXPECT_EQ(MoveTo(b.dc(), 0, 3), static_cast<DWORD>(MAKELONG(5, 3)));
  EXPECT_TRUE(LineTo(b.dc(), 3, 0));
  // The second line starts where the first left off, at its left-out end point.
  EXPECT_EQ(Picture(b), (std::vector<std::string>{
                            "xxxxxx",  //
                            "..x..x",  //
                            ".x...x",  //
                            "x.....",
                        }));
}

TEST(DrawTest, DottedLinesSkipEveryOtherPixel) {
  for (int mode : {TRANSPARENT, OPAQUE}) {
    MemoryBitmap b(7, 1, kBack);
    Tools tools(b.dc(), PS_DOT);
    SetBkMode(b.dc(), mode);
    MoveTo(b.dc(), 0, 0);
    LineTo(b.dc(), 7, 0);
    // In opaque mode the gaps take the background colour.
    EXPECT_EQ(Picture(b)[0], mode == OPAQUE ? "xwxwxwx" : "x.x.x.x");
  }
}

TEST(DrawTest, LinesFollowTheBinaryRasterOperation) {
  MemoryBitmap b(3, 1, RGB(0x0F, 0xF0, 0x33));
  Tools tools(b.dc(), PS_SOLID);
  SetROP2(b.dc(), R2_XORPEN);
  MoveTo(b.dc(), 0, 0);
  LineTo(b.dc(), 2, 0);
  EXPECT_EQ(b.At(0, 0), RGB(0x0F ^ 0xFF, 0xF0, 0x33));
  SetROP2(b.dc(), R2_NOT);
  LineTo(b.dc(), 3, 0);
  EXPECT_EQ(b.At(2, 0), RGB(0xF0, 0x0F, 0xCC));
}

TEST(DrawTest, PixelsInsideAndOutside) {
  MemoryBitmap b(3, 3, kBack);
  EXPECT_EQ(SetPixel(b.dc(), 1, 1, kInk), kInk);
  EXPECT_EQ(GetPixel(b.dc(), 1, 1), kInk);
  EXPECT_EQ(SetPixel(b.dc(), 3, 0, kInk), COLORREF{0xFFFFFFFF});
  EXPECT_EQ(GetPixel(b.dc(), -1, 0), COLORREF{0xFFFFFFFF});
  MemoryBitmap mono(2, 1, RGB(0, 0, 0), true);
  EXPECT_EQ(SetPixel(mono.dc(), 0, 0, RGB(200, 200, 200)), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(mono.dc(), 0, 0), RGB(255, 255, 255));
}

}  // namespace
