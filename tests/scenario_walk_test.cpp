// The walk as the user sees it, tick by tick, on screens of several widths, and on a display
// that has nothing but a screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/session.h"
#include "child_process.h"
#include "display/display.h"
#include "gdi/screen_dc.h"
#include "kernel/resources.h"
#include "kernel_test_support.h"
#include "scenario.h"
#include "scripted_input.h"
#include "skeleton.h"
#include "temp_dir.h"
#include "user/frame_observer.h"
#include "user/message_queue.h"

namespace {

using platform::Rect;
using scenario::DesktopPixel;
using scenario::Scenario;

constexpr int kFrameWidth = 168;
constexpr int kFrameHeight = 189;
constexpr std::uint32_t kKeyColour = 0x808080;
const Rect kPromptRect{5, 10, 100, 50};

// A frame of the walk as its resource holds it, in screen colours.
struct Frame {
  std::vector<std::uint32_t> pixels;  // top-down
  std::uint32_t At(int col, int row) const { return pixels[row * kFrameWidth + col]; }
};

Frame LoadFrame(const char* name) {
  auto dib = platform::kernel::FindResourceData(platform::kernel::ResourceType::Bitmap, name);
  EXPECT_GE(dib.size(), 40u + 64u) << name;
  std::uint32_t headerSize;
  std::memcpy(&headerSize, dib.data(), 4);
  const std::uint8_t* palette = dib.data() + headerSize;
  const std::uint8_t* bits = palette + 64;
  int stride = (kFrameWidth * 4 + 31) / 32 * 4;
  Frame frame{std::vector<std::uint32_t>(kFrameWidth * kFrameHeight)};
  for (int row = 0; row < kFrameHeight; ++row) {
    const std::uint8_t* line = bits + (kFrameHeight - 1 - row) * stride;
    for (int col = 0; col < kFrameWidth; ++col) {
      int index = (col % 2 == 0) ? line[col / 2] >> 4 : line[col / 2] & 0xF;
      const std::uint8_t* q = palette + 4 * index;
      frame.pixels[row * kFrameWidth + col] =
          static_cast<std::uint32_t>(q[2] << 16 | q[1] << 8 | q[0]);
    }
  }
  return frame;
}

const Frame& FrameNamed(const std::string& name) {
  static std::map<std::string, Frame> frames;
  auto it = frames.find(name);
  if (it == frames.end()) it = frames.emplace(name, LoadFrame(name.c_str())).first;
  return it->second;
}

// Where the walk stands after a tick.
int PictureLeft(int width, int tick) { return width - 5 * (tick + 1); }

const char* FrameForRemainder(int r) {
  switch (r) {
    case 1:
      return "TRAKKO1";
    case 2:
      return "TRAKKO2";
    case 3:
      return "TRAKKO";
  }
  return nullptr;
}

// The leftmost columns of the captured picture stand from x = left to the right edge.
void ExpectPicture(const Scenario& s, int left, int tick) {
  for (int y = 0; y < s.Height(); y += 7) {
    for (int x = std::max(left, 0); x < s.Width(); x += 3) {
      ASSERT_EQ(s.Pixel(x, y), DesktopPixel(x - left, y))
          << "tick " << tick << " at " << x << "," << y;
    }
  }
}

// The frame's non-key pixels stand with its right column at left - 1 and its bottom row on the
// screen's bottom row, on a screen with Height() and Pixel(x, y).
template <class Shown>
void ExpectFrame(const Shown& s, const char* name, int left, int tick) {
  const Frame& frame = FrameNamed(name);
  int x0 = left - kFrameWidth;
  int y0 = s.Height() - kFrameHeight;
  for (int row = 0; row < kFrameHeight; ++row) {
    for (int col = 0; col < kFrameWidth; ++col) {
      int x = x0 + col;
      if (x < 0 || frame.At(col, row) == kKeyColour) continue;
      ASSERT_EQ(s.Pixel(x, y0 + row), frame.At(col, row))
          << name << " at tick " << tick << ", frame pixel " << col << "," << row;
    }
  }
}

std::vector<std::uint32_t> Area(const Scenario& s, const Rect& r) {
  std::vector<std::uint32_t> out;
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) out.push_back(s.Pixel(x, y));
  }
  return out;
}

bool AllBlack(const Scenario& s, const Rect& r) {
  for (std::uint32_t p : Area(s, r)) {
    if (p != 0) return false;
  }
  return true;
}

bool HasWhite(const std::vector<std::uint32_t>& pixels) {
  for (std::uint32_t p : pixels) {
    if (p == 0xFFFFFF) return true;
  }
  return false;
}

TEST(Walk, FollowsTheTableOnA640x480Screen) {
  Scenario s(640, 480);
  std::vector<std::uint32_t> promptWithout, promptWith, promptBefore;
  int checked = 0;
  s.EveryFrame([&](int tick) {
    const Rect screen{0, 0, 640, 480};
    if (tick == 0) {
      EXPECT_TRUE(AllBlack(s, screen)) << "the screen turns black first";
      return;
    }
    std::vector<std::uint32_t> prompt = Area(s, kPromptRect);
    if (tick == 128) {
      EXPECT_TRUE(AllBlack(s, screen)) << "past the left edge the screen turns black";
    } else if (tick == 129) {
      ExpectPicture(s, 635, tick);
      ExpectFrame(s, "TRAKKO", 635, tick);
      EXPECT_TRUE(AllBlack(s, kPromptRect)) << "the prompt comes back only at tick 130";
    } else if (tick == 127) {
      ExpectPicture(s, 0, tick);
    } else if (tick < 127) {
      int left = PictureLeft(640, tick);
      int r = left % 4;
      ExpectPicture(s, left, tick);
      if (const char* name = FrameForRemainder(r)) ExpectFrame(s, name, left, tick);
      if (left > kPromptRect.right) {
        if (tick == 1) promptWithout = prompt;
        if (tick == 2) promptWith = prompt;
        if (r == 2) {
          EXPECT_EQ(prompt, promptWithout) << "tick " << tick;
        } else if (r == 1) {
          EXPECT_EQ(prompt, promptWith) << "tick " << tick;
        } else {
          EXPECT_EQ(prompt, promptBefore) << "tick " << tick;
        }
      }
    }
    promptBefore = prompt;
    ++checked;
  });
  s.StopAfterTick(130);
  EXPECT_EQ(s.Run("/s"), scenario::kStopped);
  EXPECT_EQ(checked, 130);
  EXPECT_TRUE(HasWhite(promptWithout)) << "the prompt is white on black";
  EXPECT_NE(promptWith, promptWithout) << "the cursor blinks";
}

TEST(Walk, LastPictureOfA1024WideScreenStandsAtX4) {
  Scenario s(1024, 200);
  bool sawLast = false;
  s.EveryFrame([&](int tick) {
    if (tick == 203) {
      ExpectPicture(s, 4, tick);
      sawLast = true;
    }
    if (tick == 204) {
      EXPECT_TRUE(AllBlack(s, Rect{0, 0, 1024, 200}));
    }
  });
  s.StopAfterTick(204);
  EXPECT_EQ(s.Run("/s"), scenario::kStopped);
  EXPECT_TRUE(sawLast);
}

TEST(Walk, A642WideScreenStartsElsewhereInTheCycle) {
  Scenario s(642, 480);
  s.EveryFrame([&](int tick) {
    if (tick < 1 || tick > 4) return;
    int left = PictureLeft(642, tick);
    // The creation step had remainder 1; the ticks go on with 0, 3, 2, 1.
    static const char* const kExpected[] = {nullptr, nullptr, "TRAKKO", "TRAKKO2", "TRAKKO1"};
    ASSERT_EQ(FrameForRemainder(left % 4) == nullptr, kExpected[tick] == nullptr);
    if (kExpected[tick]) ExpectFrame(s, kExpected[tick], left, tick);
    ExpectPicture(s, left, tick);
  });
  s.StopAfterTick(4);
  EXPECT_EQ(s.Run("/s"), scenario::kStopped);
}

TEST(Walk, StepsLeakNoGdiObjects) {
  Scenario s(320, 200);
  platform::gdi::ObjectCounts before = platform::gdi::LiveObjects();
  platform::gdi::ObjectCounts afterFirstStep;
  s.EveryFrame([&](int tick) {
    if (tick == 1) {
      afterFirstStep = platform::gdi::LiveObjects();
    }
    if (tick == 1000) {
      EXPECT_EQ(platform::gdi::LiveObjects(), afterFirstStep);
    }
  });
  s.StopAfterTick(1000);
  EXPECT_EQ(s.Run("/s"), scenario::kStopped);
  EXPECT_GT(afterFirstStep.Total(), before.Total()) << "the window's DC and the captured screen";
}

TEST(Walk, AWholeRunEndsWithTheObjectsItBeganWith) {
  Scenario s(320, 200);
  platform::gdi::ObjectCounts before = platform::gdi::LiveObjects();
  s.Display().At(3000, [&] { scripted_input::Key(s.Display(), 'A', 'a'); });
  EXPECT_EQ(s.Run("/s"), 0);
  EXPECT_EQ(platform::gdi::LiveObjects(), before);
}

// A backend that implements nothing but the screen: its size, and Present, whose pixels it
// keeps. Everything else is the defaults': the virtual clock, no input, no windows of its own.
class ScreenOnly final : public platform::display::Display {
 public:
  ScreenOnly(int width, int height)
      : width_(width), height_(height), shown_(static_cast<size_t>(width) * height) {}

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void Present(const std::uint32_t* pixels, const Rect& changed) override {
    const Rect r = changed.Intersect(Rect{0, 0, width_, height_});
    for (int y = r.top; y < r.bottom; ++y) {
      const size_t row = static_cast<size_t>(y) * width_;
      std::copy(pixels + row + r.left, pixels + row + r.right, shown_.begin() + row + r.left);
    }
  }

  std::uint32_t Pixel(int x, int y) const { return shown_[static_cast<size_t>(y) * width_ + x]; }

 private:
  int width_;
  int height_;
  std::vector<std::uint32_t> shown_;
};

// Looks at what the backend was shown after each tick, and ends the run after the last one.
class WalkOnScreenOnly : public platform::user::FrameObserver {
 public:
  WalkOnScreenOnly(const ScreenOnly& screen, int lastTick) : screen_(screen), lastTick_(lastTick) {}

  void TickDone(int tick) override {
    const int left = PictureLeft(screen_.Width(), tick);
    if (const char* name = FrameForRemainder(left % 4)) ExpectFrame(screen_, name, left, tick);
    for (int y = kPromptRect.top; y < kPromptRect.bottom && !prompt_; ++y) {
      for (int x = kPromptRect.left; x < kPromptRect.right; ++x)
        prompt_ |= screen_.Pixel(x, y) != 0;
    }
    checked_ = tick;
    if (tick == lastTick_) platform::user::EndProgram(scenario::kStopped);
  }

  int checked() const { return checked_; }
  bool prompt() const { return prompt_; }

 private:
  const ScreenOnly& screen_;
  int lastTick_;
  int checked_ = 0;
  bool prompt_ = false;
};

TEST(Walk, ShowsOnABackendWithNothingButAScreen) {
  test_support::TempDir windir;
  kernel_test::ScopedEnv windirVariable("QUARBEL_WINDIR", windir.path().c_str());
  // The saver's globals start at 0 in a new process only.
  if (!child_process::ContinueTestInChild()) return;
  auto display = std::make_unique<ScreenOnly>(640, 480);
  WalkOnScreenOnly walk(*display, 40);
  platform::app::Session session(std::move(display));
  session.Observe(walk);
  EXPECT_EQ(session.Run("/s", WinMain), scenario::kStopped);
  EXPECT_EQ(walk.checked(), 40);
  EXPECT_TRUE(walk.prompt()) << "the prompt at the top left";
}

// A screen of scale N read in the program's pixels: each is the colour of its block of N x N
// device pixels, or kMixed where the block is not of one colour.
constexpr std::uint32_t kMixed = 0xFF000000;
struct Blocks {
  const Scenario& s;
  int scale;
  int Width() const { return s.Width() / scale; }
  int Height() const { return s.Height() / scale; }
  std::uint32_t Pixel(int x, int y) const {
    const std::uint32_t first = s.Pixel(x * scale, y * scale);
    for (int j = 0; j < scale; ++j) {
      for (int i = 0; i < scale; ++i) {
        if (s.Pixel(x * scale + i, y * scale + j) != first) return kMixed;
      }
    }
    return first;
  }
};

struct ScaledScreen {
  std::string name;
  int width;  // device pixels
  int height;
  int scale;
};

class ScaledWalk : public ::testing::TestWithParam<ScaledScreen> {};

// The man and the prompt are the walk of the program's screen drawn in blocks, the picture steps
// 5 pixels of the program (5 N of the device) and shows every pixel of the device's desktop, and
// the device's columns and rows beyond the program's screen stay black.
TEST_P(ScaledWalk, IsDrawnInBlocksWhileThePictureKeepsTheDesktopsPixels) {
  const ScaledScreen& screen = GetParam();
  Scenario s(screen.width, screen.height, screen.scale);
  const Blocks blocks{s, screen.scale};
  const int n = screen.scale;
  const int right = blocks.Width() * n;
  const int bottom = blocks.Height() * n;
  int checked = 0;
  bool promptWhite = false;
  s.EveryFrame([&](int tick) {
    if (tick == 0 || tick > 24) return;
    const int left = PictureLeft(blocks.Width(), tick);
    for (int y = 0; y < bottom; y += 3) {
      for (int x = left * n; x < right; ++x) {
        ASSERT_EQ(s.Pixel(x, y), DesktopPixel(x - left * n, y))
            << "tick " << tick << " at " << x << "," << y;
      }
    }
    if (const char* name = FrameForRemainder(left % 4)) ExpectFrame(blocks, name, left, tick);
    for (int y = kPromptRect.top; y < kPromptRect.bottom; ++y) {
      for (int x = kPromptRect.left; x < kPromptRect.right; ++x) {
        ASSERT_NE(blocks.Pixel(x, y), kMixed) << "the prompt at " << x << "," << y;
        promptWhite = promptWhite || blocks.Pixel(x, y) == 0xFFFFFF;
      }
    }
    for (int y = 0; y < s.Height(); ++y) {
      for (int x = right; x < s.Width(); ++x) ASSERT_EQ(s.Pixel(x, y), 0u) << x << "," << y;
    }
    for (int y = bottom; y < s.Height(); ++y) {
      for (int x = 0; x < s.Width(); ++x) ASSERT_EQ(s.Pixel(x, y), 0u) << x << "," << y;
    }
    ++checked;
  });
  s.StopAfterTick(24);
  EXPECT_EQ(s.Run("/s"), scenario::kStopped);
  EXPECT_EQ(checked, 24);
  EXPECT_TRUE(promptWhite) << "the prompt is white on black";
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScaledWalk,
    ::testing::Values(ScaledScreen{"Scale2", 1280, 960, 2}, ScaledScreen{"Scale3", 1920, 1440, 3},
                      ScaledScreen{"Scale2WithAnOddColumnAndRow", 1283, 961, 2}),
    [](const ::testing::TestParamInfo<ScaledScreen>& info) { return info.param.name; });

}  // namespace
