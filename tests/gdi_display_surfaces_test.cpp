// Blits on surfaces that the X server draws (bitmaps made for the screen, and the screen in a
// window) against the same blits in memory, which are the reference: every ternary operation
// between each pair of surface kinds, the conversions between colour and monochrome, clipping
// to a window's visible region, and what falls back to memory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/session.h"
#include "display/x11/x11_display.h"
#include "gdi/object_table.h"
#include "gdi_test_support.h"
#include "x11_test_support.h"

namespace {

using gdi_test::MemoryBitmap;
using gdi_test::PixelAt;
using gdi_test::ScreenDc;
using platform::Rect;
using platform::Region;
using platform::display::Display;

constexpr int kWidth = 8;
constexpr int kHeight = 4;
constexpr COLORREF kBrush = RGB(0x5A, 0xC3, 0x0F);
constexpr COLORREF kSourceBk = RGB(0x12, 0x34, 0x56);

// Pixels in which every bit of every channel is 0 in some and 1 in others; the first is the
// source's background colour, which a colour-to-monochrome blit marks.
std::vector<COLORREF> Picture(int seed) {
  std::vector<COLORREF> pixels;
  for (int i = 0; i < kWidth * kHeight; ++i) {
    const int v = i + seed * 7;
    pixels.push_back(RGB((v * 37 + seed) & 0xFF, (v * 91 + 13) & 0xFF, (v * 53 + 7) & 0xFF));
  }
  pixels[0] = kSourceBk;
  return pixels;
}

enum class Kind { MemoryColour, MemoryMono, DisplayBitmap, Screen };

const char* NameOf(Kind kind) {
  switch (kind) {
    case Kind::MemoryColour:
      return "MemoryColour";
    case Kind::MemoryMono:
      return "MemoryMono";
    case Kind::DisplayBitmap:
      return "DisplayBitmap";
    case Kind::Screen:
      return "Screen";
  }
  return "";
}

// The whole screen: one window of the program over all of it.
constexpr int kScreenWidth = 64;
constexpr int kScreenHeight = 48;
const Rect kScreenBounds{0, 0, kScreenWidth, kScreenHeight};

platform::gdi::DcGeometry WholeScreen() { return {.clip = Region(kScreenBounds)}; }

// A surface of one kind holding a picture. A bitmap made for the screen goes on the display
// when it is copied onto the screen a second time; the screen's part at (`x`, 0) is drawn partly by
// the display and partly in memory.
class Side {
 public:
  Side(Kind kind, const std::vector<COLORREF>& picture, ScreenDc& screen, int x)
      : kind_(kind), screen_(screen), x_(x) {
    if (kind == Kind::MemoryColour || kind == Kind::MemoryMono) {
      memory_ =
          std::make_unique<MemoryBitmap>(kWidth, kHeight, RGB(0, 0, 0), kind == Kind::MemoryMono);
      Paint(memory_->dc(), 0, picture);
      return;
    }
    if (kind == Kind::DisplayBitmap) {
      MakeDisplayBitmap();
      Paint(dc_, 0, picture);
      BitBlt(screen.dc(), x, 0, kWidth, kHeight, dc_, 0, 0, SRCCOPY);
      BitBlt(screen.dc(), x, 0, kWidth, kHeight, dc_, 0, 0, SRCCOPY);
      return;
    }
    // Drawn by the display from a bitmap on it, then its top row in memory.
    Side staging(Kind::DisplayBitmap, picture, screen, x);
    BitBlt(screen.dc(), x, 0, kWidth, kHeight, staging.dc(), 0, 0, SRCCOPY);
    for (int i = 0; i < kWidth; ++i) SetPixel(screen.dc(), x + i, 0, picture[i]);
  }
  ~Side() {
    if (bitmap_) {
      DeleteObject(SelectObject(dc_, old_));
      DeleteDC(dc_);
    }
  }
  Side(const Side&) = delete;
  Side& operator=(const Side&) = delete;

  HDC dc() const {
    if (memory_) return memory_->dc();
    return kind_ == Kind::Screen ? screen_.dc() : dc_;
  }
  // Where the picture starts in the DC.
  int x() const { return kind_ == Kind::Screen ? x_ : 0; }
  bool OnDisplay() const {
    const auto* bitmap =
        platform::gdi::ObjectTable::Get().Find<platform::gdi::Bitmap>(bitmap_.value);
    return bitmap && bitmap->OnDisplay() != 0;
  }
  std::vector<COLORREF> Pixels() const {
    std::vector<COLORREF> out;
    for (int y = 0; y < kHeight; ++y) {
      for (int i = 0; i < kWidth; ++i) out.push_back(PixelAt(dc(), x() + i, y));
    }
    return out;
  }

 private:
  static void Paint(HDC dc, int x, const std::vector<COLORREF>& picture) {
    for (int y = 0; y < kHeight; ++y) {
      for (int i = 0; i < kWidth; ++i) SetPixel(dc, x + i, y, picture[y * kWidth + i]);
    }
  }
  void MakeDisplayBitmap() {
    dc_ = CreateCompatibleDC(screen_.dc());
    bitmap_ = CreateCompatibleBitmap(screen_.dc(), kWidth, kHeight);
    old_ = SelectObject(dc_, bitmap_);
  }

  Kind kind_;
  ScreenDc& screen_;
  int x_;
  std::unique_ptr<MemoryBitmap> memory_;
  HDC dc_{};
  HBITMAP bitmap_{};
  HGDIOBJ old_{};
};

// The memory kind that serves as the reference for a kind.
Kind ReferenceOf(Kind kind) { return kind == Kind::MemoryMono ? kind : Kind::MemoryColour; }

// Sets what a blit reads from a DC besides the pixels: the brush, and the colours of the
// conversions between colour and monochrome.
class Attributes {
 public:
  explicit Attributes(HDC dc) : dc_(dc), brush_(CreateSolidBrush(kBrush)) {
    old_ = SelectObject(dc, brush_);
    SetTextColor(dc, RGB(0x21, 0x43, 0x65));
    SetBkColor(dc, kSourceBk);
  }
  ~Attributes() {
    SelectObject(dc_, old_);
    DeleteObject(brush_);
  }
  Attributes(const Attributes&) = delete;
  Attributes& operator=(const Attributes&) = delete;

 private:
  HDC dc_;
  HBRUSH brush_;
  HGDIOBJ old_;
};

class DisplaySurfacesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.Running()) << server_.error();
    setenv("DISPLAY", server_.name().c_str(), 1);
    unsetenv("QUARBEL_MEMORY_SURFACES");
    std::string error;
    std::unique_ptr<Display> display = platform::display::x11::OpenDisplay({}, error);
    ASSERT_TRUE(display) << error;
    Display& d = *display;
    session_ = std::make_unique<platform::app::Session>(std::move(display));
    ASSERT_NE(d.DisplaySurfaces(), nullptr);
    d.CaptureScreen(platform::gdi::Screen::Get().Pixels());
    d.UpdateWindow({.id = 1,
                    .bounds = kScreenBounds,
                    .title = "",
                    .className = "Test",
                    .visible = true,
                    .topmost = true});
    screen_ = std::make_unique<ScreenDc>(WholeScreen());
  }
  void TearDown() override {
    screen_.reset();
    session_.reset();
  }

  // The destination's pixels after `rop` from a source of kind `from` onto one of kind `to`.
  std::vector<COLORREF> Blit(Kind from, Kind to, DWORD rop) {
    Side source(from, Picture(1), *screen_, 0);
    Side dest(to, Picture(2), *screen_, 16);
    Attributes sourceAttributes(source.dc());
    Attributes destAttributes(dest.dc());
    BitBlt(dest.dc(), dest.x(), 0, kWidth, kHeight, source.dc(), source.x(), 0, rop);
    // A bitmap on the display stays there: the display did the blit.
    if (to == Kind::DisplayBitmap) {
      EXPECT_TRUE(dest.OnDisplay());
    }
    return dest.Pixels();
  }

  x11test::XvfbServer server_{kScreenWidth, kScreenHeight};
  std::unique_ptr<platform::app::Session> session_;
  std::unique_ptr<ScreenDc> screen_;
};

TEST_F(DisplaySurfacesTest, BitmapsMadeForTheScreenGoOnTheDisplayWhenCopiedOntoItAgain) {
  Side bitmap(Kind::DisplayBitmap, Picture(1), *screen_, 0);
  EXPECT_TRUE(bitmap.OnDisplay());
  EXPECT_EQ(bitmap.Pixels(), Picture(1));
  // A bitmap in memory copied from what the program drew on the screen in memory stays there.
  HDC dc = CreateCompatibleDC(screen_->dc());
  HBITMAP made = CreateCompatibleBitmap(screen_->dc(), kWidth, kHeight);
  HGDIOBJ old = SelectObject(dc, made);
  SetPixel(screen_->dc(), 40, 0, RGB(1, 2, 3));
  BitBlt(dc, 0, 0, 1, 1, screen_->dc(), 40, 0, SRCCOPY);
  EXPECT_EQ(platform::gdi::ObjectTable::Get().Find<platform::gdi::Bitmap>(made.value)->OnDisplay(),
            0u);
  EXPECT_EQ(PixelAt(dc, 0, 0), RGB(1, 2, 3));
  DeleteObject(SelectObject(dc, old));
  DeleteDC(dc);
}

TEST_F(DisplaySurfacesTest, ACopyOfTheWholeScreenGoesOnTheDisplayAtOnceAsTheScreenWasThen) {
  const auto colour = [](int x, int y, int seed) {
    return RGB((x * 7 + seed) & 0xFF, (y * 5 + seed) & 0xFF, (x * y + seed) & 0xFF);
  };
  const auto paint = [&](int seed) {
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) SetPixel(screen_->dc(), x, y, colour(x, y, seed));
    }
  };
  paint(1);
  HDC dc = CreateCompatibleDC(screen_->dc());
  HBITMAP copy = CreateCompatibleBitmap(screen_->dc(), kScreenWidth, kScreenHeight);
  HGDIOBJ old = SelectObject(dc, copy);
  BitBlt(dc, 0, 0, kScreenWidth, kScreenHeight, screen_->dc(), 0, 0, SRCCOPY);
  EXPECT_NE(platform::gdi::ObjectTable::Get().Find<platform::gdi::Bitmap>(copy.value)->OnDisplay(),
            0u);
  // What the program draws on the screen in memory right after does not reach the copy.
  paint(2);
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      ASSERT_EQ(PixelAt(dc, x, y), colour(x, y, 1)) << "x " << x << " y " << y;
    }
  }
  DeleteObject(SelectObject(dc, old));
  DeleteDC(dc);
}

struct Pair {
  Kind from;
  Kind to;
};

class EveryOperation : public DisplaySurfacesTest, public ::testing::WithParamInterface<Pair> {};

TEST_P(EveryOperation, GivesWhatTheSameBlitGivesInMemory) {
  const Pair pair = GetParam();
  for (int index = 0; index < 256; ++index) {
    const DWORD rop = static_cast<DWORD>(index) << 16;
    const std::vector<COLORREF> expected = Blit(ReferenceOf(pair.from), ReferenceOf(pair.to), rop);
    ASSERT_EQ(Blit(pair.from, pair.to, rop), expected) << "operation 0x" << std::hex << index;
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, EveryOperation,
                         ::testing::Values(Pair{Kind::MemoryColour, Kind::DisplayBitmap},
                                           Pair{Kind::MemoryMono, Kind::DisplayBitmap},
                                           Pair{Kind::DisplayBitmap, Kind::DisplayBitmap},
                                           Pair{Kind::Screen, Kind::DisplayBitmap},
                                           Pair{Kind::DisplayBitmap, Kind::Screen},
                                           Pair{Kind::MemoryColour, Kind::Screen},
                                           Pair{Kind::DisplayBitmap, Kind::MemoryColour},
                                           Pair{Kind::DisplayBitmap, Kind::MemoryMono},
                                           Pair{Kind::Screen, Kind::MemoryMono}),
                         [](const ::testing::TestParamInfo<Pair>& info) {
                           return std::string(NameOf(info.param.from)) + "To" +
                                  NameOf(info.param.to);
                         });

TEST_F(DisplaySurfacesTest, DrawingOnTheScreenStaysInTheVisibleRegion) {
  // A window whose visible region has a hole, where another window lies over it.
  ScreenDc window({.originX = 16,
                   .clip = Region(Rect{16, 0, 16 + kWidth, kHeight}).Subtract(Rect{18, 1, 21, 3})});
  for (const DWORD rop : {SRCCOPY, SRCINVERT, MERGECOPY}) {
    Side under(Kind::Screen, Picture(2), *screen_, 16);
    const std::vector<COLORREF> before = under.Pixels();
    Side source(Kind::DisplayBitmap, Picture(1), *screen_, 0);
    Side reference(Kind::MemoryColour, Picture(2), *screen_, 0);
    Side referenceSource(Kind::MemoryColour, Picture(1), *screen_, 0);
    Attributes attributes(window.dc());
    Attributes referenceAttributes(reference.dc());
    BitBlt(window.dc(), 0, 0, kWidth, kHeight, source.dc(), 0, 0, rop);
    BitBlt(reference.dc(), 0, 0, kWidth, kHeight, referenceSource.dc(), 0, 0, rop);
    const std::vector<COLORREF> blitted = reference.Pixels();
    const std::vector<COLORREF> after = under.Pixels();
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const int i = y * kWidth + x;
        const bool hidden = x >= 2 && x < 5 && y >= 1 && y < 3;
        EXPECT_EQ(after[i], hidden ? before[i] : blitted[i]) << "x " << x << " y " << y;
      }
    }
  }
}

TEST_F(DisplaySurfacesTest, StretchingAndMirroringFallBackToMemoryWithTheSameResult) {
  struct Case {
    int width;
    int height;
  };
  for (const Case c : {Case{2 * kWidth, kHeight}, Case{-kWidth, kHeight}, Case{kWidth, -kHeight}}) {
    Side source(Kind::DisplayBitmap, Picture(1), *screen_, 0);
    Side dest(Kind::DisplayBitmap, Picture(2), *screen_, 16);
    Side referenceSource(Kind::MemoryColour, Picture(1), *screen_, 0);
    Side reference(Kind::MemoryColour, Picture(2), *screen_, 0);
    const int x = c.width < 0 ? kWidth - 1 : 0;
    const int y = c.height < 0 ? kHeight - 1 : 0;
    StretchBlt(dest.dc(), x, y, c.width, c.height, source.dc(), 0, 0, kWidth, kHeight, SRCCOPY);
    StretchBlt(reference.dc(), x, y, c.width, c.height, referenceSource.dc(), 0, 0, kWidth, kHeight,
               SRCCOPY);
    EXPECT_EQ(dest.Pixels(), reference.Pixels()) << c.width << " x " << c.height;
  }
}

TEST(DisplaySurfacesOnOtherDepths, ADisplayOfAnotherPixelFormatDrawsNothingItself) {
  x11test::XvfbServer server(kScreenWidth, kScreenHeight, 16);
  ASSERT_TRUE(server.Running()) << server.error();
  setenv("DISPLAY", server.name().c_str(), 1);
  std::string error;
  std::unique_ptr<Display> display = platform::display::x11::OpenDisplay({}, error);
  ASSERT_TRUE(display) << error;
  EXPECT_EQ(display->DisplaySurfaces(), nullptr);
}

}  // namespace
