// The saver's colour-keyed drawing, nine blits through masks, on the screen and on a memory DC.
#include <gtest/gtest.h>

#include <vector>

#include "gdi_test_support.h"
#include "trakko.h"

namespace {

using gdi_test::MemoryBitmap;
using gdi_test::PixelAt;
using gdi_test::ScreenAt;
using gdi_test::ScreenDc;
using platform::Rect;
using platform::Region;
using platform::gdi::LiveObjects;
using platform::gdi::Screen;

constexpr COLORREF kKey = RGB(128, 128, 128);

// A 5 x 4 frame: each pixel is the key where `keyed` has '#', else a colour of its own.
struct Frame {
  explicit Frame(const char* keyed) : bitmap(CreateBitmap(5, 4, 1, 32, nullptr)) {
    MemoryBitmap painter(1, 1, 0);
    HGDIOBJ old = SelectObject(painter.dc(), bitmap);
    for (int i = 0; i < 20; ++i) SetPixel(painter.dc(), i % 5, i / 5, Pixel(keyed, i));
    SelectObject(painter.dc(), old);
  }
  ~Frame() { DeleteObject(bitmap); }
  static COLORREF Pixel(const char* keyed, int i) {
    return keyed[i] == '#' ? kKey : RGB(10 * i, 255 - 10 * i, i % 2 ? 0 : 255);
  }
  HBITMAP bitmap;
};

// The destination's own pixel at (x, y).
COLORREF Background(int x, int y) { return RGB(x * 7, y * 11, 77); }

struct KeyCase {
  const char* name;
  const char* keyed;  // 20 pixels, row by row
};
const KeyCase kKeyCases[] = {
    {"some key pixels", "#...#.##......#....#"},
    {"no key pixel: an opaque rectangle", "...................."},
    {"all key pixels: nothing changes", "####################"},
};

TEST(TransparentBitmapTest, KeyPixelsKeepTheScreenOthersReplaceIt) {
  for (const KeyCase& kc : kKeyCases) {
    Screen::Init(12, 10);
    ScreenDc screen({.originX = 0, .originY = 0, .clip = Region(Rect{0, 0, 12, 10})});
    for (int y = 0; y < 10; ++y) {
      for (int x = 0; x < 12; ++x) SetPixel(screen.dc(), x, y, Background(x, y));
    }
    // The attributes of the saver's DC while it draws.
    SetBkColor(screen.dc(), RGB(0, 0, 0));
    SetTextColor(screen.dc(), RGB(255, 255, 255));
    SetStretchBltMode(screen.dc(), COLORONCOLOR);
    Frame frame(kc.keyed);
    const auto before = LiveObjects();

    // Partly off the left edge, as the frames are near the end of a pass.
    DrawTransparentBitmap(screen.dc(), frame.bitmap, -1, 3, kKey);

    EXPECT_EQ(LiveObjects(), before) << kc.name;
    for (int y = 0; y < 10; ++y) {
      for (int x = 0; x < 12; ++x) {
        const int fx = x + 1;
        const int fy = y - 3;
        const bool onFrame = fx >= 0 && fx < 5 && fy >= 0 && fy < 4;
        const int i = fy * 5 + fx;
        const COLORREF want =
            onFrame && kc.keyed[i] != '#' ? Frame::Pixel(kc.keyed, i) : Background(x, y);
        ASSERT_EQ(ScreenAt(x, y), want) << kc.name << " at " << x << "," << y;
      }
    }
    // The frame holds what it held; the DC's attributes are as they were.
    MemoryBitmap probe(1, 1, 0);
    HGDIOBJ old = SelectObject(probe.dc(), frame.bitmap);
    for (int i = 0; i < 20; ++i) {
      EXPECT_EQ(PixelAt(probe.dc(), i % 5, i / 5), Frame::Pixel(kc.keyed, i)) << kc.name;
    }
    SelectObject(probe.dc(), old);
    EXPECT_EQ(gdi_test::DcState(screen.dc()).bkColour, RGB(0, 0, 0));
    EXPECT_EQ(gdi_test::DcState(screen.dc()).textColour, RGB(255, 255, 255));
    EXPECT_EQ(GetMapMode(screen.dc()), MM_TEXT);
    EXPECT_EQ(gdi_test::DcState(screen.dc()).stretchMode, COLORONCOLOR);
    EXPECT_EQ(gdi_test::DcState(screen.dc()).bkMode, OPAQUE);
  }
}

TEST(TransparentBitmapTest, WorksOnAMemoryDcWithOtherColoursSet) {
  Frame frame("##...#...#...#...###");
  MemoryBitmap dst(6, 5, RGB(1, 2, 3));
  SetBkColor(dst.dc(), RGB(200, 100, 50));
  SetTextColor(dst.dc(), RGB(5, 6, 7));
  DrawTransparentBitmap(dst.dc(), frame.bitmap, 1, 1, kKey);
  EXPECT_EQ(dst.At(1, 1), RGB(1, 2, 3));
  EXPECT_EQ(dst.At(3, 1), Frame::Pixel("##...#...#...#...###", 2));
  EXPECT_EQ(dst.At(0, 0), RGB(1, 2, 3));
  EXPECT_EQ(gdi_test::DcState(dst.dc()).bkColour, RGB(200, 100, 50));
}

}  // namespace
