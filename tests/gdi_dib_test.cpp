// Bitmaps made from device-independent bitmaps: bit depths, row order, colour tables, icons,
// and input that is not a usable DIB.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gdi_test_support.h"

namespace {

using platform::gdi::CreateBitmapFromDib;
using platform::gdi::CreateIconBitmaps;
using platform::gdi::LiveObjects;

using Bytes = std::vector<std::uint8_t>;

void Put(Bytes& b, std::uint32_t v, int n) {
  for (int i = 0; i < n; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A BITMAPINFOHEADER, its colour table (red, green, blue each) and the rows as given, each
// padded to 32 bits.
Bytes Dib(int w, int h, int bits, const std::vector<COLORREF>& table,
          const std::vector<Bytes>& rows, std::uint32_t compression = 0) {
  Bytes b;
  Put(b, 40, 4);
  Put(b, static_cast<std::uint32_t>(w), 4);
  Put(b, static_cast<std::uint32_t>(h), 4);
  Put(b, 1, 2);
  Put(b, bits, 2);
  Put(b, compression, 4);
  Put(b, 0, 4);
  Put(b, 0, 4);
  Put(b, 0, 4);
  Put(b, static_cast<std::uint32_t>(table.size()), 4);
  Put(b, 0, 4);
  for (COLORREF c : table) {
    b.insert(b.end(), {GetBValue(c), GetGValue(c), GetRValue(c), 0});
  }
  for (const Bytes& row : rows) {
    b.insert(b.end(), row.begin(), row.end());
    while ((b.size() - 40 - table.size() * 4) % 4) b.push_back(0);
  }
  return b;
}

// The pixels of a bitmap, row by row from the top.
std::vector<COLORREF> PixelsOf(HBITMAP bitmap) {
  BITMAP bm{};
  GetObject(bitmap, sizeof bm, &bm);
  gdi_test::MemoryBitmap probe(1, 1, 0);
  HGDIOBJ old = SelectObject(probe.dc(), bitmap);
  std::vector<COLORREF> out;
  for (int y = 0; y < bm.bmHeight; ++y) {
    for (int x = 0; x < bm.bmWidth; ++x) out.push_back(gdi_test::PixelAt(probe.dc(), x, y));
  }
  SelectObject(probe.dc(), old);
  return out;
}

int BitsPixel(HBITMAP bitmap) {
  BITMAP bm{};
  GetObject(bitmap, sizeof bm, &bm);
  return bm.bmBitsPixel;
}

constexpr COLORREF R = RGB(128, 0, 0);
constexpr COLORREF G = RGB(0, 128, 0);
constexpr COLORREF B = RGB(0, 0, 128);
constexpr COLORREF W = RGB(255, 255, 255);
constexpr COLORREF K = RGB(0, 0, 0);

struct DibCase {
  const char* name;
  Bytes dib;
  int bitsPixel;
  std::vector<COLORREF> pixels;  // 3 x 2, from the top
};

TEST(DibTest, DepthsAndRowOrders) {
  const std::vector<COLORREF> palette4 = {K, R, G, B};
  const DibCase cases[] = {
      // Bottom-up: the first stored row is the bottom one.
      {"4 bits", Dib(3, 2, 4, palette4, {{0x12, 0x30}, {0x01, 0x20}}), 32, {K, R, G, R, G, B}},
      {"4 bits top-down",
       Dib(3, -2, 4, palette4, {{0x12, 0x30}, {0x01, 0x20}}),
       32,
       {R, G, B, K, R, G}},
      {"8 bits", Dib(3, 2, 8, {K, R, G, B, W}, {{4, 3, 2}, {1, 0, 4}}), 32, {R, K, W, W, B, G}},
      {"24 bits",
       Dib(3, 2, 24, {}, {{0, 0, 128, 0, 128, 0, 128, 0, 0}, {255, 255, 255, 0, 0, 0, 1, 2, 3}}),
       32,
       {W, K, RGB(3, 2, 1), R, G, B}},
      {"32 bits",
       Dib(3, 2, 32, {},
           {{0, 0, 128, 9, 0, 128, 0, 9, 128, 0, 0, 9},
            {1, 2, 3, 0, 255, 255, 255, 0, 0, 0, 0, 0}}),
       32,
       {RGB(3, 2, 1), W, K, R, G, B}},
      {"24 bits after an unused colour table",
       Dib(3, 2, 24, {W, W}, {{0, 0, 128, 0, 128, 0, 128, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0}}),
       32,
       {K, K, K, R, G, B}},
      // 1 bit: monochrome, each colour table entry the nearer of black and white.
      {"1 bit",
       Dib(3, 2, 1, {RGB(250, 250, 250), RGB(20, 0, 0)}, {{0b10100000}, {0b01000000}}),
       1,
       {W, K, W, K, W, K}},
  };
  for (const DibCase& c : cases) {
    HBITMAP bitmap = CreateBitmapFromDib(c.dib);
    ASSERT_TRUE(bitmap) << c.name;
    EXPECT_EQ(BitsPixel(bitmap), c.bitsPixel) << c.name;
    EXPECT_EQ(PixelsOf(bitmap), c.pixels) << c.name;
    DeleteObject(bitmap);
  }
}

TEST(DibTest, WhatIsNotAUsableDibMakesNoBitmap) {
  const auto before = LiveObjects();
  const Bytes good = Dib(3, 2, 8, {K, W}, {{1, 0, 1}, {0, 1, 0}});
  Bytes shortPixels(good.begin(), good.end() - 1);
  Bytes wrongHeader = good;
  wrongHeader[0] = 20;
  const Bytes cases[] = {
      {},
      shortPixels,
      wrongHeader,
      Dib(3, 2, 4, {K}, {{0x00, 0x00}, {0x00, 0x00}}, 2),  // run-length compressed
      Dib(3, 2, 16, {}, {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}}),
      Dib(0, 2, 8, {}, {}),
      Dib(3, 2, 8, std::vector<COLORREF>(300, K), {{0, 0, 0}, {0, 0, 0}}),
  };
  for (const Bytes& dib : cases) EXPECT_FALSE(CreateBitmapFromDib(dib));
  EXPECT_EQ(LiveObjects(), before);
  EXPECT_FALSE(LoadBitmap(HINSTANCE(), "NOSUCHBITMAP"));
}

TEST(DibTest, IconImageGivesColourImageAndMask) {
  // 2 x 2, 4 bits; the header's height counts the image and the mask.
  Bytes icon = Dib(2, 4, 4, {K, R, G, B}, {{0x12}, {0x30}});
  Put(icon, 0b01000000, 4);  // bottom mask row: the right pixel shows the screen
  Put(icon, 0b10000000, 4);  // top mask row: the left pixel
  const auto before = LiveObjects();
  const auto bitmaps = CreateIconBitmaps(icon);
  ASSERT_TRUE(bitmaps.colour);
  ASSERT_TRUE(bitmaps.mask);
  EXPECT_EQ(BitsPixel(bitmaps.colour), 32);
  EXPECT_EQ(BitsPixel(bitmaps.mask), 1);
  EXPECT_EQ(PixelsOf(bitmaps.colour), (std::vector<COLORREF>{B, K, R, G}));
  EXPECT_EQ(PixelsOf(bitmaps.mask), (std::vector<COLORREF>{W, K, K, W}));
  DeleteObject(bitmaps.colour);
  DeleteObject(bitmaps.mask);

  icon.resize(icon.size() - 4);
  const auto broken = CreateIconBitmaps(icon);
  EXPECT_FALSE(broken.colour);
  EXPECT_FALSE(broken.mask);
  EXPECT_EQ(LiveObjects(), before);
}

TEST(LoadBitmapTest, EachLoadIsABitmapOfItsOwn) {
  HBITMAP first = LoadBitmap(HINSTANCE(), "TRAKKO");
  HBITMAP second = LoadBitmap(HINSTANCE(), "TRAKKO");
  ASSERT_TRUE(first);
  ASSERT_TRUE(second);
  EXPECT_NE(first, second);
  BITMAP bm{};
  GetObject(first, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 168);
  EXPECT_EQ(bm.bmHeight, 189);
  EXPECT_EQ(bm.bmBitsPixel, 32);
  const std::vector<COLORREF> loaded = PixelsOf(first);
  EXPECT_EQ(PixelsOf(second), loaded);

  // Drawing on one leaves the other, and later loads, as the resource is.
  gdi_test::MemoryBitmap dc(1, 1, 0);
  HGDIOBJ old = SelectObject(dc.dc(), first);
  BitBlt(dc.dc(), 0, 0, 168, 189, HDC(), 0, 0, DSTINVERT);
  SelectObject(dc.dc(), old);
  EXPECT_NE(PixelsOf(first), loaded);
  EXPECT_EQ(PixelsOf(second), loaded);
  HBITMAP third = LoadBitmap(HINSTANCE(), "TRAKKO");
  EXPECT_EQ(PixelsOf(third), loaded);
  for (HBITMAP b : {first, second, third}) DeleteObject(b);
}

}  // namespace
