// BitBlt and StretchBlt: clipping to the destination and to the source, screen DCs with their
// clip regions, scaling and mirroring.
#include <gtest/gtest.h>

#include <vector>

#include "gdi_test_support.h"

namespace {

using gdi_test::MemoryBitmap;
using gdi_test::PixelAt;
using gdi_test::ScreenAt;
using gdi_test::ScreenDc;
using platform::Rect;
using platform::Region;
using platform::gdi::Screen;

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kGrey = RGB(90, 90, 90);

// A colour for each pixel of a source, so that a test sees which pixel went where.
COLORREF Tag(int x, int y) { return RGB(x + 1, y + 1, 200); }

// A w x h source whose pixel (x, y) has the colour Tag(x, y).
struct TaggedSource : MemoryBitmap {
  TaggedSource(int w, int h) : MemoryBitmap(w, h, 0) {
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) SetPixel(dc(), x, y, Tag(x, y));
    }
  }
};

// Which source pixel, if any, each destination pixel should hold after a one-to-one copy of
// the source to (dx, dy); the rest keeps kGrey.
std::vector<COLORREF> Expected(int dw, int dh, int sw, int sh, int dx, int dy, int sx, int sy,
                               int w, int h) {
  std::vector<COLORREF> out;
  for (int y = 0; y < dh; ++y) {
    for (int x = 0; x < dw; ++x) {
      const int u = x - dx + sx;
      const int v = y - dy + sy;
      const bool copied =
          x >= dx && x < dx + w && y >= dy && y < dy + h && u >= 0 && u < sw && v >= 0 && v < sh;
      out.push_back(copied ? Tag(u, v) : kGrey);
    }
  }
  return out;
}

TEST(BlitClipTest, OnlyWhatLiesInsideBothBitmapsIsCopied) {
  struct Case {
    const char* name;
    int dx, dy, sx, sy, w, h;
  };
  const Case cases[] = {
      {"inside", 1, 2, 0, 0, 4, 3},
      {"negative destination", -2, -1, 0, 0, 5, 4},
      {"past the right and bottom edges", 6, 5, 0, 0, 6, 6},
      {"source smaller than the width", 0, 0, 0, 0, 12, 12},
      {"negative source position", 2, 2, -3, -2, 6, 6},
      {"source position past its edge", 0, 0, 4, 3, 5, 5},
      {"wholly outside the source", 0, 0, 9, 0, 3, 3},
  };
  for (const Case& c : cases) {
    TaggedSource src(6, 5);
    MemoryBitmap dst(8, 7, kGrey);
    EXPECT_TRUE(BitBlt(dst.dc(), c.dx, c.dy, c.w, c.h, src.dc(), c.sx, c.sy, SRCCOPY)) << c.name;
    EXPECT_EQ(dst.Pixels(), Expected(8, 7, 6, 5, c.dx, c.dy, c.sx, c.sy, c.w, c.h)) << c.name;

    // StretchBlt with equal sizes is the same copy.
    MemoryBitmap stretched(8, 7, kGrey);
    EXPECT_TRUE(
        StretchBlt(stretched.dc(), c.dx, c.dy, c.w, c.h, src.dc(), c.sx, c.sy, c.w, c.h, SRCCOPY));
    EXPECT_EQ(stretched.Pixels(), dst.Pixels()) << c.name;
  }
}

// Memory of deleted bitmaps is reused: a new bitmap is black all the same, wherever the first
// blit onto it leaves pixels unset.
TEST(BlitClipTest, NewBitmapsAreBlackWhereNothingWasDrawn) {
  const COLORREF white = RGB(255, 255, 255);
  for (int round = 0; round < 3; ++round) {
    {
      MemoryBitmap used(8, 8, white);
      MemoryBitmap usedMono(8, 8, white, true);
    }
    TaggedSource small(3, 8);
    HDC dc = CreateCompatibleDC(HDC());
    HBITMAP fresh = CreateBitmap(8, 8, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, fresh);
    switch (round) {
      case 0:
        BitBlt(dc, 0, 0, 8, 8, small.dc(), 0, 0, SRCCOPY);
        break;
      case 1:
        BitBlt(dc, 0, 0, 8, 8, small.dc(), 0, 0, NOTSRCCOPY);
        break;
      default:
        SelectObject(dc, GetStockObject(NULL_BRUSH));
        BitBlt(dc, 0, 0, 8, 8, HDC(), 0, 0, PATCOPY);
    }
    for (int y = 0; y < 8; ++y) {
      for (int x = round == 2 ? 0 : 3; x < 8; ++x) ASSERT_EQ(PixelAt(dc, x, y), kBlack) << round;
    }
    DeleteObject(SelectObject(dc, old));
    DeleteDC(dc);
  }
}

TEST(BlitClipTest, OperationsWithoutSourceFillTheDestinationOnly) {
  MemoryBitmap dst(6, 6, kGrey);
  EXPECT_TRUE(BitBlt(dst.dc(), -3, 4, 100, 100, dst.dc(), 0, 0, BLACKNESS));
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 6; ++x) EXPECT_EQ(dst.At(x, y), y >= 4 ? kBlack : kGrey);
  }
}

TEST(BlitClipTest, OverlappingCopyWithinOneBitmap) {
  TaggedSource b(6, 6);
  MemoryBitmap reference(6, 6, 0);
  BitBlt(reference.dc(), 0, 0, 6, 6, b.dc(), 0, 0, SRCCOPY);
  ASSERT_TRUE(BitBlt(b.dc(), 1, 1, 5, 5, b.dc(), 0, 0, SRCCOPY));
  for (int y = 1; y < 6; ++y) {
    for (int x = 1; x < 6; ++x) EXPECT_EQ(b.At(x, y), Tag(x - 1, y - 1)) << x << "," << y;
  }
  EXPECT_EQ(b.At(0, 3), reference.At(0, 3));
}

TEST(StretchBltTest, NearestNeighbourScalingAndMirroring) {
  TaggedSource src(2, 2);
  MemoryBitmap dst(4, 4, kGrey);
  SetStretchBltMode(dst.dc(), COLORONCOLOR);
  ASSERT_TRUE(StretchBlt(dst.dc(), 0, 0, 4, 4, src.dc(), 0, 0, 2, 2, SRCCOPY));
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(dst.At(x, y), Tag(x / 2, y / 2));
  }

  // A negative destination width mirrors left to right; the rectangle is the same.
  MemoryBitmap mirrored(4, 2, kGrey);
  ASSERT_TRUE(StretchBlt(mirrored.dc(), 3, 0, -3, 2, src.dc(), 0, 0, 2, 2, SRCCOPY));
  EXPECT_EQ(mirrored.Pixels(), (std::vector<COLORREF>{Tag(1, 0), Tag(1, 0), Tag(0, 0), kGrey,
                                                      Tag(1, 1), Tag(1, 1), Tag(0, 1), kGrey}));
  // Negative source height mirrors top to bottom.
  MemoryBitmap flipped(2, 2, kGrey);
  ASSERT_TRUE(StretchBlt(flipped.dc(), 0, 0, 2, 2, src.dc(), 0, 2, 2, -2, SRCCOPY));
  EXPECT_EQ(flipped.Pixels(), (std::vector<COLORREF>{Tag(0, 1), Tag(1, 1), Tag(0, 0), Tag(1, 0)}));

  // Shrinking past the source's edge reads nothing outside it.
  MemoryBitmap half(4, 1, kGrey);
  ASSERT_TRUE(StretchBlt(half.dc(), 0, 0, 4, 1, src.dc(), 0, 0, 8, 1, SRCCOPY));
  EXPECT_EQ(half.Pixels(), (std::vector<COLORREF>{Tag(0, 0), kGrey, kGrey, kGrey}));
}

class ScreenBlitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::Init(16, 12);
    ScreenDc full({.originX = 0, .originY = 0, .clip = Region(Rect{0, 0, 16, 12})});
    MemoryBitmap grey(16, 12, kGrey);
    BitBlt(full.dc(), 0, 0, 16, 12, grey.dc(), 0, 0, SRCCOPY);
    Screen::Get().TakeDirty();
  }
};

TEST_F(ScreenBlitTest, DrawingStaysInTheClipRegionAndMarksWhatChanged) {
  // A window at (4, 2), 8 x 6, with a hole where another window covers it.
  const Region visible = Region(Rect{4, 2, 12, 8}).Subtract(Rect{6, 4, 9, 6});
  ScreenDc window({.originX = 4, .originY = 2, .clip = visible});
  TaggedSource src(10, 10);
  ASSERT_TRUE(BitBlt(window.dc(), -1, -1, 20, 20, src.dc(), 0, 0, SRCCOPY));
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 16; ++x) {
      const COLORREF want = visible.Contains(x, y) ? Tag(x - 4 + 1, y - 2 + 1) : kGrey;
      ASSERT_EQ(ScreenAt(x, y), want) << x << "," << y;
    }
  }
  EXPECT_EQ(Screen::Get().TakeDirty().Bounds(), (Rect{4, 2, 12, 8}));

  // The clip is asked for at every call.
  window.geometry().clip = Region(Rect{4, 2, 5, 3});
  ASSERT_TRUE(BitBlt(window.dc(), 0, 0, 8, 6, HDC(), 0, 0, BLACKNESS));
  EXPECT_EQ(ScreenAt(4, 2), kBlack);
  EXPECT_EQ(ScreenAt(5, 2), Tag(2, 1));
}

TEST_F(ScreenBlitTest, AsASourceAWindowDcReadsTheScreenOutsideItsClip) {
  ScreenDc window({.originX = 4, .originY = 2, .clip = Region()});
  ScreenDc full({.originX = 0, .originY = 0, .clip = Region(Rect{0, 0, 16, 12})});
  SetPixel(full.dc(), 5, 3, RGB(1, 2, 3));
  EXPECT_EQ(SetPixel(window.dc(), 0, 0, RGB(9, 9, 9)), COLORREF{0xFFFFFFFF}) << "clipped away";

  MemoryBitmap copy(3, 3, kBlack);
  ASSERT_TRUE(StretchBlt(copy.dc(), 0, 0, 3, 3, window.dc(), 0, 0, 3, 3, SRCCOPY));
  EXPECT_EQ(copy.At(1, 1), RGB(1, 2, 3));
  EXPECT_EQ(copy.At(0, 0), kGrey);
  // Left of the screen there is nothing to read.
  MemoryBitmap edge(3, 1, kBlack);
  ASSERT_TRUE(BitBlt(edge.dc(), 0, 0, 3, 1, window.dc(), -6, 0, SRCCOPY));
  EXPECT_EQ(edge.Pixels(), (std::vector<COLORREF>{kBlack, kBlack, kGrey}));
}

}  // namespace
