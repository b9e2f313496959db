// The GDI object table: handles, stock objects, counting, selection and deletion rules, and the
// state of new DCs.
#include <gtest/gtest.h>

#include <vector>

#include "gdi_test_support.h"

namespace {

using platform::gdi::LiveObjects;
using platform::gdi::ObjectCounts;

// Exercises the life of GDI objects from creation through selection to deletion, and the state
// that DCs and bitmaps have when new. The tests about leaks take a snapshot of LiveObjects at the
// start and compare with it at the end, so objects that exist already do not matter. Selection
// ties the objects together: a brush, font or bitmap that is selected into a DC cannot be deleted,
// so each test puts the old object back or deletes the DC first. The bitmap tests read the stored
// pixels through a borrowed memory DC.
TEST(ObjectTableTest, StockObjectsAreNeitherCountedNorDeleted) {
  const ObjectCounts before = LiveObjects();
  for (int stock : {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH, NULL_BRUSH,
                    OEM_FIXED_FONT, ANSI_FIXED_FONT, ANSI_VAR_FONT, SYSTEM_FONT,
                    DEVICE_DEFAULT_FONT, SYSTEM_FIXED_FONT}) {
    const HGDIOBJ h = GetStockObject(stock);
    ASSERT_TRUE(h) << stock;
    EXPECT_EQ(GetStockObject(stock), h) << "the same object every time";
    EXPECT_FALSE(DeleteObject(h)) << stock;
    EXPECT_GT(GetObject(h, 0, nullptr), 0) << "still there";
  }
  EXPECT_FALSE(GetStockObject(9));
  EXPECT_FALSE(GetStockObject(-1));
  // The refused deletions and the invalid indexes must leave the counts as they were.
  EXPECT_EQ(LiveObjects(), before);

  LOGBRUSH lb{};
  ASSERT_EQ(GetObject(GetStockObject(GRAY_BRUSH), sizeof lb, &lb), static_cast<int>(sizeof lb));
  EXPECT_EQ(lb.lbColor, RGB(128, 128, 128));
}

TEST(ObjectTableTest, CountsEveryKindUntilDeleted) {
  const ObjectCounts before = LiveObjects();
  HDC dc = CreateCompatibleDC(HDC());
  HBITMAP bitmap = CreateBitmap(8, 8, 1, 1, nullptr);
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  LOGFONT lf{};
  // A negative height asks for the size of the em, a positive one for that of the cell.
  lf.lfHeight = -11;
  HFONT font = CreateFontIndirect(&lf);
  ObjectCounts expected = before;
  ++expected.dcs;
  ++expected.bitmaps;
  ++expected.brushes;
  ++expected.fonts;
  EXPECT_EQ(LiveObjects(), expected);
  // Total must rise by one for each of the four kinds, so a kind left out of the sum would show
  // here.
  EXPECT_EQ(LiveObjects().Total(), before.Total() + 4);

  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_TRUE(DeleteObject(font));
  // The handle keeps its number but is passed as a general object, so the refusal has to come from
  // the kind recorded for it. The DC is still alive afterwards, as the DeleteDC below needs.
  EXPECT_FALSE(DeleteObject(HGDIOBJ(static_cast<WORD>(dc.value)))) << "a DC goes by DeleteDC";
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_EQ(LiveObjects(), before);
}

TEST(ObjectTableTest, DeletedAndUnknownHandlesFailEverywhere) {
  HDC dc = CreateCompatibleDC(HDC());
  HBITMAP bitmap = CreateBitmap(4, 4, 1, 32, nullptr);
  ASSERT_TRUE(DeleteObject(bitmap));
  ASSERT_TRUE(DeleteDC(dc));
  HDC unknown(static_cast<WORD>(0xFFF7));

  // A deleted handle, a number that was not handed out here and the null handle must all be
  // treated alike. Each call reports failure with its own value: FALSE, a null handle or zero.
  for (HDC bad : {dc, unknown, HDC()}) {
    EXPECT_FALSE(DeleteDC(bad));
    EXPECT_FALSE(SelectObject(bad, GetStockObject(BLACK_BRUSH)));
    // BLACKNESS needs no source, so the null source is not the reason for the failure; the bad
    // destination is.
    EXPECT_FALSE(BitBlt(bad, 0, 0, 1, 1, HDC(), 0, 0, BLACKNESS));
    EXPECT_FALSE(TextOut(bad, 0, 0, "x", 1));
    EXPECT_EQ(SetBkMode(bad, TRANSPARENT), 0);
    EXPECT_EQ(GetTextExtent(bad, "x", 1), DWORD{0});
    EXPECT_FALSE(CreateCompatibleBitmap(bad, 4, 4));
    RECT r{0, 0, 4, 4};
    EXPECT_EQ(DrawText(bad, "x", 1, &r, 0), 0);
  }
  // A null DC is accepted here, as the first line of this test shows, but a deleted one is not.
  EXPECT_FALSE(CreateCompatibleDC(dc));
  EXPECT_FALSE(DeleteObject(bitmap));
  BITMAP bm{};
  EXPECT_EQ(GetObject(bitmap, sizeof bm, &bm), 0);

  // A source DC that is gone makes a blit that reads it fail.
  gdi_test::MemoryBitmap live(2, 2, RGB(0, 0, 0));
  EXPECT_FALSE(BitBlt(live.dc(), 0, 0, 2, 2, dc, 0, 0, SRCCOPY));
  // The reverse of the loop above: the DC is alive and the object is gone.
  EXPECT_FALSE(SelectObject(live.dc(), bitmap));
}

TEST(ObjectTableTest, HandlesComeBackOnlyAfterTheWholeSpaceAndRunOut) {
  const ObjectCounts before = LiveObjects();
  HBRUSH first = CreateSolidBrush(0);
  ASSERT_TRUE(DeleteObject(first));
  HBRUSH second = CreateSolidBrush(0);
  // With immediate reuse, a stale copy of the first handle would silently refer to the second
  // brush.
  EXPECT_NE(second, first) << "a deleted handle is not handed out again at once";
  ASSERT_TRUE(DeleteObject(second));

  std::vector<HBRUSH> brushes;
  for (;;) {
    HBRUSH b = CreateSolidBrush(RGB(9, 9, 9));
    if (!b) break;
    brushes.push_back(b);
    // Handles have 16 bits, so creation must fail before 65536 brushes exist. The assertion ends
    // the loop if it does not.
    ASSERT_LT(brushes.size(), 0x10000u);
  }
  // More than 65280 of the 65536 possible numbers must be usable, which leaves at most 255 for
  // everything else.
  EXPECT_GT(brushes.size(), 0xFF00u);
  EXPECT_FALSE(CreateCompatibleDC(HDC())) << "no handle left";
  EXPECT_FALSE(CreateBitmap(1, 1, 1, 1, nullptr));
  // The handles have to be given back before the test ends, or later tests in the same process
  // could create nothing.
  for (HBRUSH b : brushes) ASSERT_TRUE(DeleteObject(b));
  EXPECT_EQ(LiveObjects(), before);
  // After a complete fill and release the search for a free number must still find one.
  HBRUSH again = CreateSolidBrush(0);
  EXPECT_TRUE(again);
  DeleteObject(again);
}

TEST(SelectObjectTest, ReturnsThePreviousObjectOfThatKind) {
  HDC dc = CreateCompatibleDC(HDC());
  HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
  LOGFONT lf{};
  lf.lfHeight = -11;
  HFONT font = CreateFontIndirect(&lf);
  // The return value also shows what a new DC starts with: the white brush and, on the next line,
  // the system font.
  EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(SelectObject(dc, GetStockObject(ANSI_VAR_FONT)), GetStockObject(SYSTEM_FONT));
  EXPECT_EQ(SelectObject(dc, font), GetStockObject(ANSI_VAR_FONT));

  // Selected objects cannot be deleted; put back, they can.
  EXPECT_FALSE(DeleteObject(brush));
  EXPECT_FALSE(DeleteObject(font));
  // Selecting another brush frees the first one and returns its handle, which is what makes the
  // deletion below succeed.
  EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_BRUSH)), brush);
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_FALSE(SelectObject(dc, brush)) << "deleted";
  EXPECT_FALSE(SelectObject(dc, HGDIOBJ())) << "nothing";

  // Deleting the DC releases what it held.
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_TRUE(DeleteObject(font));
}

TEST(SelectObjectTest, ABitmapIsInOneMemoryDcAtATime) {
  const ObjectCounts before = LiveObjects();
  HDC a = CreateCompatibleDC(HDC());
  HDC b = CreateCompatibleDC(HDC());
  HBITMAP bitmap = CreateBitmap(16, 16, 1, 32, nullptr);
  // The bitmap that the DC was created with has to be kept, since it is needed later to get the
  // test's own bitmap out of b.
  const HGDIOBJ defaultBitmap = SelectObject(a, bitmap);
  ASSERT_TRUE(defaultBitmap);
  BITMAP bm{};
  GetObject(defaultBitmap, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 1);
  EXPECT_EQ(bm.bmHeight, 1);
  EXPECT_EQ(bm.bmBitsPixel, 1);

  EXPECT_FALSE(SelectObject(b, bitmap)) << "already in a";
  EXPECT_EQ(SelectObject(a, bitmap), bitmap) << "selecting it again changes nothing";
  EXPECT_FALSE(DeleteObject(bitmap)) << "selected";

  {
    // The inner scope deletes the screen DC before the final count is compared.
    gdi_test::ScreenDc screen({.originX = 0, .originY = 0, .clip = platform::Region()});
    EXPECT_FALSE(SelectObject(screen.dc(), bitmap)) << "a screen DC holds no bitmap";
  }

  // The default bitmap is in every new DC; deleting the DC leaves the bitmap alive.
  EXPECT_TRUE(DeleteDC(a));
  EXPECT_EQ(GetObject(bitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
  // The handle came from a, yet b returns the same one: new DCs share a single default bitmap. The
  // success also shows that deleting a released the bitmap for use elsewhere.
  EXPECT_EQ(SelectObject(b, bitmap), defaultBitmap);
  // Putting the default back returns the test's bitmap, which is then free, so it can be deleted
  // in the same expression.
  EXPECT_EQ(DeleteObject(SelectObject(b, defaultBitmap)), TRUE);
  EXPECT_TRUE(DeleteDC(b));
  EXPECT_EQ(LiveObjects(), before);
}

TEST(DcTest, NewMemoryDcHasWindowsDefaults) {
  HDC dc = CreateCompatibleDC(HDC());
  // DcState reads the attributes where GDI stores them, so these checks do not depend on the
  // setters tested below.
  EXPECT_EQ(gdi_test::DcState(dc).textColour, RGB(0, 0, 0));
  EXPECT_EQ(gdi_test::DcState(dc).bkColour, RGB(255, 255, 255));
  EXPECT_EQ(gdi_test::DcState(dc).bkMode, OPAQUE);
  EXPECT_EQ(GetMapMode(dc), MM_TEXT);
  EXPECT_EQ(gdi_test::DcState(dc).stretchMode, BLACKONWHITE);

  // Each setter returns the value it replaces; the stored values are checked afterwards.
  EXPECT_EQ(SetBkColor(dc, RGB(1, 2, 3)), RGB(255, 255, 255));
  EXPECT_EQ(SetTextColor(dc, RGB(4, 5, 6)), RGB(0, 0, 0));
  EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
  EXPECT_EQ(SetStretchBltMode(dc, COLORONCOLOR), BLACKONWHITE);
  EXPECT_EQ(SetMapMode(dc, MM_TWIPS), MM_TEXT);
  EXPECT_EQ(GetMapMode(dc), MM_TWIPS) << "kept, though only MM_TEXT is carried out";
  EXPECT_EQ(gdi_test::DcState(dc).bkColour, RGB(1, 2, 3));
  EXPECT_EQ(gdi_test::DcState(dc).textColour, RGB(4, 5, 6));
  EXPECT_EQ(gdi_test::DcState(dc).bkMode, TRANSPARENT);
  EXPECT_EQ(gdi_test::DcState(dc).stretchMode, COLORONCOLOR);
  EXPECT_EQ(SetBkMode(dc, 7), 0) << "no such mode";

  // In MM_TEXT one logical unit is one pixel, so the conversion below must leave the point alone.
  SetMapMode(dc, MM_TEXT);
  POINT pt{168, 189};
  EXPECT_TRUE(DPtoLP(dc, &pt, 1));
  EXPECT_EQ(pt.x, 168);
  EXPECT_EQ(pt.y, 189);

  // The device size that a memory DC reports is that of the screen, not of its own 1 by 1 bitmap.
  platform::gdi::Screen::Init(64, 48);
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 64);
  EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 48);
  // Only the product is fixed here, that is, the colour depth over all planes.
  EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES), 32);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
  DeleteDC(dc);
}

TEST(BitmapTest, FormatFollowsTheDcAndSizesAreLimited) {
  platform::gdi::Screen::Init(32, 32);
  gdi_test::ScreenDc screen({.originX = 0, .originY = 0, .clip = platform::Region()});
  HDC memory = CreateCompatibleDC(screen.dc());
  gdi_test::MemoryBitmap colour(2, 2, 0);

  struct Case {
    const char* name;
    HDC dc;
    int bitsPixel;
  };
  // The second case is the one that surprises: a new memory DC holds a monochrome bitmap, so a
  // bitmap compatible with it is monochrome too, even though the DC was made from a colour screen
  // DC.
  for (const Case& c :
       {Case{"screen DC", screen.dc(), 32}, Case{"memory DC with its first bitmap", memory, 1},
        Case{"memory DC with a colour bitmap", colour.dc(), 32}}) {
    HBITMAP b = CreateCompatibleBitmap(c.dc, 20, 3);
    ASSERT_TRUE(b) << c.name;
    BITMAP bm{};
    ASSERT_EQ(GetObject(b, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 20);
    EXPECT_EQ(bm.bmHeight, 3);
    EXPECT_EQ(bm.bmPlanes, 1);
    EXPECT_EQ(bm.bmBitsPixel, c.bitsPixel) << c.name;
    // At one bit a pixel, 20 pixels need 3 bytes, rounded up to 4; at 32 bits they need 20 * 4 =
    // 80.
    EXPECT_EQ(bm.bmWidthBytes, c.bitsPixel == 1 ? 4 : 80) << "whole 16-bit words per row";
    DeleteObject(b);
  }
  const ObjectCounts before = LiveObjects();
  // Zero, negative and overlong sides are refused. The last pair fails by its area: 16384 * 16384
  // pixels of 4 bytes would take 1 GB.
  for (auto [w, h] : {std::pair{0, 5}, {5, 0}, {-1, 5}, {16385, 1}, {1, 16385}, {16384, 16384}}) {
    EXPECT_FALSE(CreateCompatibleBitmap(screen.dc(), w, h)) << w << "x" << h;
  }
  EXPECT_FALSE(CreateBitmap(4, 4, 4, 1, nullptr)) << "four planes are not this display's";
  // A refused size must not leave a half-made object in the table.
  EXPECT_EQ(LiveObjects(), before);
  // 8192 * 8192 pixels of 4 bytes are exactly 256 MB.
  HBITMAP largest = CreateCompatibleBitmap(screen.dc(), 8192, 8192);
  EXPECT_TRUE(largest) << "256 MB is allowed";
  DeleteObject(largest);
  DeleteDC(memory);
}

TEST(BitmapTest, CreateBitmapReadsWordAlignedRows) {
  // 20 pixels a row: three bytes of pixels, in a row of two 16-bit words.
  const unsigned char mono[] = {0b10000000, 0b01000000, 0b00010000, 0, 0b00000001, 0, 0, 0};
  // The highest bit is the leftmost pixel. Pixel 9 is the second bit of byte 1, pixel 19 the
  // fourth bit of byte 2, and the second row starts at byte 4, whose lowest bit is pixel 7.
  HBITMAP m = CreateBitmap(20, 2, 1, 1, mono);
  // The probe only lends its DC; its own bitmap is swapped out while another is read.
  gdi_test::MemoryBitmap probe(1, 1, 0);
  HGDIOBJ old = SelectObject(probe.dc(), m);
  EXPECT_EQ(gdi_test::PixelAt(probe.dc(), 0, 0), RGB(255, 255, 255));
  EXPECT_EQ(gdi_test::PixelAt(probe.dc(), 1, 0), RGB(0, 0, 0));
  EXPECT_EQ(gdi_test::PixelAt(probe.dc(), 9, 0), RGB(255, 255, 255));
  EXPECT_EQ(gdi_test::PixelAt(probe.dc(), 19, 0), RGB(255, 255, 255));
  EXPECT_EQ(gdi_test::PixelAt(probe.dc(), 18, 0), RGB(0, 0, 0));
  EXPECT_EQ(gdi_test::PixelAt(probe.dc(), 7, 1), RGB(255, 255, 255));
  EXPECT_EQ(gdi_test::PixelAt(probe.dc(), 8, 1), RGB(0, 0, 0));
  // The probe's destructor deletes whichever bitmap is selected, so its own has to be back by
  // then. The swap also frees m for deletion.
  SelectObject(probe.dc(), old);
  DeleteObject(m);

  // 24-bit pixels, blue first; 3 pixels make 9 bytes, padded to 10.
  const unsigned char rgb[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 10, 11, 12, 13, 14, 15, 16, 17, 18, 0};
  HBITMAP c = CreateBitmap(3, 2, 1, 24, rgb);
  old = SelectObject(probe.dc(), c);
  // Pixel 2 is the bytes 7, 8, 9 as blue, green, red. The second row starts at byte 10, after the
  // padding, with 10, 11, 12.
  EXPECT_EQ(gdi_test::PixelAt(probe.dc(), 2, 0), RGB(9, 8, 7));
  EXPECT_EQ(gdi_test::PixelAt(probe.dc(), 0, 1), RGB(12, 11, 10));
  SelectObject(probe.dc(), old);
  DeleteObject(c);
}

}  // namespace
