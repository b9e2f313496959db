// The program on a high-resolution X screen at a scale: what it shows is its screen of the
// device's size divided by the scale, every pixel of it a block of device pixels, except the
// desktop's picture that slides in, which keeps every pixel of the device; and where the scale
// comes from (--scale, GDK_SCALE, the Xft.dpi resource) and what a bad one gets.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/exit_status.h"
#include "program_on_x.h"
#include "walk_on_screen.h"

namespace {

using x11test::kDialogClass;
using x11test::kSaverClass;
using x11test::Outcome;
using x11test::PollUntil;
using x11test::Screenshot;
using x11test::TopWindow;

// A desktop with detail in every pixel: a checkerboard of white and of pixels that say where
// they are.
std::uint32_t Checkered(int x, int y) {
  return (x + y) % 2 != 0 ? 0xFFFFFF : walktest::Desktop(x, y);
}

// Whether every block of n x n pixels of `r` (whose corner is on the grid of blocks) is of one
// colour; "" when it is, else where it is not.
std::string Blocks(const Screenshot& shot, int left, int top, int right, int bottom, int n) {
  for (int y = top; y < bottom; y += n) {
    for (int x = left; x < right; x += n) {
      for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
          if (shot.At(x + i, y + j) != shot.At(x, y)) {
            return "the block at " + std::to_string(x) + "," + std::to_string(y) +
                   " is not of one colour";
          }
        }
      }
    }
  }
  return "";
}

class ScaledOnX : public x11test::ProgramOnX {
 protected:
  static constexpr int kWidth = 3840;
  static constexpr int kHeight = 2160;
  std::vector<std::string> Screens() const override { return {"3840x2160x24"}; }
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ProgramOnX::SetUp());
    server().PaintRoot(Checkered);
    ASSERT_TRUE(Xdotool({"mousemove", "600", "400"}));
  }

  // The configuration dialog as it settles: its window and the screen.
  bool DialogSettles(const std::vector<std::string>& arguments, TopWindow& window,
                     Screenshot& shot) {
    auto dialog = StartProgram(arguments);
    if (!DialogsShown(1)) return false;
    std::optional<Screenshot> picture;
    if (!x11test::PictureSettles([&] { return std::optional(server().Shoot()); }, std::nullopt,
                                 picture)) {
      return false;
    }
    window = Shown(kDialogClass).front();
    shot = *picture;
    dialog.reset();
    return PollUntil([&] { return server().MappedWindows().empty(); });
  }
};

// At scale 2 the man, the prompt and the walk's steps are twice their size, and the picture
// that comes in from the right is the desktop pixel for pixel.
TEST_F(ScaledOnX, TheWalkIsInBlocksAndThePictureKeepsEveryPixelOfTheDesktop) {
  const Screenshot desktop = server().Shoot();
  auto saver = StartProgram({"--scale", "2", "/s"});
  ASSERT_TRUE(SaverShown());
  const std::vector<TopWindow> windows = Shown(kSaverClass);
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(std::vector<int>({windows[0].x, windows[0].y, windows[0].width, windows[0].height}),
            std::vector<int>({0, 0, kWidth, kHeight}));

  const int clearTop = 2 * 50;
  const int manHeight = 2 * 189;
  const int manWidth = 2 * 168;
  std::string problems = "no screenshot";
  std::optional<int> edge;
  const bool shown = PollUntil([&] {
    const Screenshot shot = server().Shoot();
    edge = walktest::PictureEdge(shot);
    if (!edge || *edge <= manWidth || *edge > kWidth - 100) {
      problems = "the picture is not far enough in";
      return false;
    }
    problems.clear();
    if (*edge % 10 != 0) problems += "the edge at " + std::to_string(*edge) + " is off the steps; ";
    int wrong = 0;
    for (int y = clearTop; y < kHeight - manHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        wrong += shot.At(x, y) != (x < *edge ? 0u : desktop.At(x - *edge, y));
      }
    }
    if (wrong > 0) problems += std::to_string(wrong) + " pixels are not the desktop's own; ";
    problems += Blocks(shot, *edge - manWidth, kHeight - manHeight, *edge, kHeight, 2);
    if (walktest::NonBlack(shot, *edge - manWidth, kHeight - manHeight, *edge, kHeight) < 4000) {
      problems += "no man beside the picture; ";
    }
    problems += Blocks(shot, 0, 0, 2 * 100, clearTop, 2);
    if (walktest::NonBlack(shot, 0, 0, 2 * 100, clearTop) < 80) problems += "no prompt; ";
    return problems.empty();
  });
  EXPECT_TRUE(shown) << problems;

  // The next steps are 10 device pixels each.
  std::optional<int> next;
  ASSERT_TRUE(PollUntil([&] {
    next = walktest::PictureEdge(server().Shoot());
    return next && *next != *edge;
  }));
  EXPECT_EQ((*edge - *next) % 10, 0) << *edge << " then " << *next;
  EXPECT_GT(*edge, *next);
}

// The dialog at scale 2 is the dialog at scale 1 with every pixel a 2 x 2 block, where its
// template puts it, twice as far from the corner.
TEST_F(ScaledOnX, TheDialogIsTheDialogAtScale1InBlocks) {
  TopWindow one{};
  TopWindow two{};
  Screenshot atOne;
  Screenshot atTwo;
  ASSERT_TRUE(DialogSettles({"-c"}, one, atOne));
  ASSERT_TRUE(DialogSettles({"--scale", "2", "-c"}, two, atTwo));
  EXPECT_EQ(std::vector<int>({two.width, two.height}),
            std::vector<int>({2 * one.width, 2 * one.height}));
  EXPECT_EQ(std::vector<int>({two.x, two.y}), std::vector<int>({2 * one.x, 2 * one.y}));
  int wrong = 0;
  for (int y = 0; y < two.height; ++y) {
    for (int x = 0; x < two.width; ++x) {
      wrong += atTwo.At(two.x + x, two.y + y) != atOne.At(one.x + x / 2, one.y + y / 2);
    }
  }
  EXPECT_EQ(wrong, 0) << "pixels of the dialog at scale 2 that are not its pixels at scale 1";
}

// A protected saver at scale 2: its password dialog is drawn in blocks, centred by the saver on
// the screen of 1920 x 1080 that it sees, and the password typed into it ends the saver.
TEST_F(ScaledOnX, ThePasswordDialogIsInBlocksAndTakesThePassword) {
  Protect(true, "Geheim");
  auto saver = StartProgram({"--scale", "2", "/s"});
  ASSERT_TRUE(SaverShown());
  ASSERT_TRUE(Keys({"x"}));
  ASSERT_TRUE(DialogsShown(1)) << "no password dialog";
  const TopWindow dialog = Shown(kDialogClass).front();
  EXPECT_EQ(dialog.width % 2 + dialog.height % 2 + dialog.x % 2 + dialog.y % 2, 0);
  EXPECT_EQ(std::vector<int>({dialog.x, dialog.y}),
            std::vector<int>({2 * (kWidth / 2 / 2 - dialog.width / 2 / 2),
                              2 * (kHeight / 2 / 2 - dialog.height / 2 / 2)}))
      << "centred on the program's screen of 1920 x 1080 in its own pixels";
  // The walk goes on behind the dialog, and its caret blinks: it is looked at until it is drawn.
  std::string problems;
  EXPECT_TRUE(PollUntil([&] {
    const Screenshot shot = server().Shoot();
    const int right = dialog.x + dialog.width;
    const int bottom = dialog.y + dialog.height;
    problems = Blocks(shot, dialog.x, dialog.y, right, bottom, 2);
    return problems.empty() &&
           walktest::NonBlack(shot, dialog.x, dialog.y, right, bottom) > dialog.width * 10;
  })) << problems;
  ASSERT_TRUE(Type("geheim"));
  ASSERT_TRUE(Keys({"Return"}));
  EXPECT_EQ(Outcome(saver->Wait()), "exit status 0");
}

// Where the scale comes from, seen in the size of the configuration dialog.
struct ScaleSource {
  std::string name;
  std::string dpi;  // Xft.dpi in the server's resources; empty: none
  std::vector<std::string> environment;
  std::vector<std::string> arguments;
  int scale;         // 0: the program refuses to run
  std::string said;  // what it says on standard error
};

class ScaleFrom : public x11test::ProgramOnX, public ::testing::WithParamInterface<ScaleSource> {
 protected:
  std::vector<std::string> Screens() const override { return {"1280x960x24"}; }
};

TEST_P(ScaleFrom, TheOptionThenGdkScaleThenXftDpi) {
  const ScaleSource& c = GetParam();
  auto plain = Start("-c");
  ASSERT_TRUE(DialogsShown(1));
  const TopWindow reference = Shown(kDialogClass).front();
  plain.reset();
  ASSERT_TRUE(PollUntil([&] { return server().MappedWindows().empty(); }));

  if (!c.dpi.empty()) {
    ASSERT_TRUE(RunTool({"xprop", "-root", "-format", "RESOURCE_MANAGER", "8s", "-set",
                         "RESOURCE_MANAGER", "Xft.dpi:\t" + c.dpi + "\n"}));
  }
  std::vector<std::string> arguments = c.arguments;
  arguments.push_back("-c");
  auto dialog = StartProgram(arguments, c.environment);
  if (c.scale == 0) {
    EXPECT_EQ(Outcome(dialog->Wait()), "exit status " + std::to_string(platform::kStatusUsage));
    EXPECT_TRUE(server().MappedWindows().empty());
  } else {
    ASSERT_TRUE(DialogsShown(1)) << Output(2);
    const TopWindow shown = Shown(kDialogClass).front();
    EXPECT_EQ(std::vector<int>({shown.width, shown.height}),
              std::vector<int>({c.scale * reference.width, c.scale * reference.height}));
  }
  if (c.said.empty()) {
    EXPECT_EQ(Output(2), "");
  } else {
    EXPECT_NE(Output(2).find("quarbel: " + c.said), std::string::npos) << Output(2);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sources, ScaleFrom,
    ::testing::Values(
        ScaleSource{"XftDpi192", "192", {}, {}, 2, ""},
        ScaleSource{"XftDpi144", "144", {}, {}, 2, ""},
        ScaleSource{"XftDpi96", "96", {}, {}, 1, ""},
        ScaleSource{"XftDpiOfText",
                    "big",
                    {},
                    {},
                    1,
                    "the desktop's Xft.dpi big is no number of dots per inch; the scale is 1"},
        ScaleSource{"GdkScaleOverXftDpi", "192", {"GDK_SCALE=1"}, {}, 1, ""},
        ScaleSource{"OptionOverGdkScale", "", {"GDK_SCALE=1"}, {"--scale", "3"}, 3, ""},
        ScaleSource{"BadGdkScale",
                    "",
                    {"GDK_SCALE=abc"},
                    {},
                    0,
                    "GDK_SCALE needs a whole number from 1 to 4, not abc"},
        ScaleSource{"GdkScaleOf5",
                    "",
                    {"GDK_SCALE=5"},
                    {},
                    0,
                    "GDK_SCALE needs a whole number from 1 to 4, not 5"},
        ScaleSource{"OptionOf0",
                    "",
                    {},
                    {"--scale", "0"},
                    0,
                    "--scale needs a whole number from 1 to 4, not 0"}),
    [](const ::testing::TestParamInfo<ScaleSource>& info) { return info.param.name; });

}  // namespace
