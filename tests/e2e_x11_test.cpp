// The built program in saver mode on a real X server of the test's own (Xvfb), driven by
// xdotool: what it shows, what ends it, and how it meets a second instance and a server that
// goes away.
#include <gtest/gtest.h>

#include <optional>

#include "app/png.h"
#include "base/exit_status.h"
#include "program_on_x.h"
#include "walk_on_screen.h"

namespace {

using x11test::kSaverClass;
using x11test::Outcome;
using x11test::PollUntil;
using x11test::Screenshot;

constexpr int kWidth = 640;
constexpr int kHeight = 480;

using walktest::Desktop;
using walktest::PictureEdge;
using walktest::WalkProblems;

class SaverOnX : public x11test::ProgramOnX {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ProgramOnX::SetUp());
    server().PaintRoot(Desktop);
    ASSERT_TRUE(Xdotool({"mousemove", "300", "200"}));
  }

  // Waits until the saver's picture has come in by `width` columns; the screenshot that shows
  // it. (The desktop before the saver, whole from column 0, is not it.)
  std::optional<Screenshot> WalkShown(int width) {
    std::optional<Screenshot> shot;
    const bool shown = PollUntil([&] {
      if (Shown(kSaverClass).empty()) return false;
      shot = server().Shoot();
      const std::optional<int> edge = PictureEdge(*shot);
      return edge && *edge > 0 && *edge <= kWidth - width;
    });
    return shown ? shot : std::nullopt;
  }

  // Waits until the walk has gone on by two steps or more: by then the saver has read all the
  // input that the server had before. False when it ended instead.
  bool WalkGoesOn(x11test::ChildProcess& saver) {
    const std::optional<int> start = PictureEdge(server().Shoot());
    bool walked = false;
    PollUntil([&] {
      const std::optional<int> now = PictureEdge(server().Shoot());
      walked = start && now && std::abs(*now - *start) >= 10;
      return walked || !saver.Running();
    });
    return walked && saver.Running();
  }

  // Waits until the walk shows right over the screen as it was; false, with the screen saved for
  // inspection, when it never does.
  bool WalkRight(const Screenshot& desktop) {
    // The man only appears once the strip is wider than his reach, so poll for the whole scene.
    std::string problems = "no screenshot";
    std::optional<Screenshot> last;
    const bool shown = PollUntil([&] {
      last = WalkShown(60);
      if (!last) return false;
      const std::optional<int> edge = PictureEdge(*last);
      const auto picture = [&](int x, int y) { return desktop.At(x, y); };
      problems = edge ? WalkProblems(*last, *edge, picture) : "the picture is not on the screen";
      return problems.empty();
    });
    EXPECT_TRUE(shown) << problems;
    if (!shown && last) SaveForInspection(*last);
    return shown;
  }

  void SaveForInspection(const Screenshot& shot) {
    const std::string name = std::string("e2e_x11_") +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                             ".png";
    platform::app::WritePng(name, shot.width, shot.height, shot.pixels.data());
    ADD_FAILURE() << "the screen is in " << std::filesystem::absolute(name);
  }
};

TEST_F(SaverOnX, ShowsThePictureComingBackFromTheRightWithTheManAndThePrompt) {
  const Screenshot desktop = server().Shoot();
  auto saver = Start("/s");
  WalkRight(desktop);

  std::vector<x11test::TopWindow> windows = server().MappedWindows();
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(windows[0].windowClass, kSaverClass);
  EXPECT_EQ(windows[0].instance, "quarbel");
  EXPECT_TRUE(windows[0].overrideRedirect);
  EXPECT_EQ(std::vector<int>({windows[0].x, windows[0].y, windows[0].width, windows[0].height}),
            std::vector<int>({0, 0, kWidth, kHeight}));
  EXPECT_FALSE(server().CanGrabKeyboard()) << "the saver does not hold the keyboard";
  EXPECT_FALSE(server().CanGrabPointer()) << "the saver does not hold the pointer";
}

// Every TrueColor depth: the colours of the screen go through the framebuffer and come back as
// they were.
class SaverAtDepth : public SaverOnX, public ::testing::WithParamInterface<int> {
  std::vector<std::string> Screens() const override {
    return {"640x480x" + std::to_string(GetParam())};
  }
};

// What the X server draws of the walk and what the program draws in memory are the same.
class SaverDrawnBy : public SaverOnX, public ::testing::WithParamInterface<const char*> {};

TEST_P(SaverDrawnBy, ShowsTheWalkOverTheScreenAsItWas) {
  const Screenshot desktop = server().Shoot();
  auto saver = Start("/s", {GetParam()});
  WalkRight(desktop);
}

INSTANTIATE_TEST_SUITE_P(Surfaces, SaverDrawnBy,
                         ::testing::Values("QUARBEL_MEMORY_SURFACES", "QUARBEL_MEMORY_SURFACES=1"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.index == 0 ? "TheServer" : "Memory");
                         });

TEST_F(SaverOnX, TheConfigurationDialogLooksTheSameWithEverythingDrawnInMemory) {
  const Screenshot desktop = server().Shoot();
  std::optional<Screenshot> drawnByServer;
  for (const char* setting : {"QUARBEL_MEMORY_SURFACES", "QUARBEL_MEMORY_SURFACES=1"}) {
    auto dialog = Start("-c", {setting});
    // Once painted, the dialog stands still; the second one must come to look as the first.
    std::optional<Screenshot> picture;
    const auto shoot = [&]() -> std::optional<Screenshot> {
      if (server().MappedWindows().empty()) return std::nullopt;
      Screenshot shot = server().Shoot();
      if (shot.pixels == desktop.pixels) return std::nullopt;
      return shot;
    };
    ASSERT_TRUE(x11test::PictureSettles(shoot, drawnByServer, picture)) << setting;
    if (!drawnByServer) drawnByServer = picture;
    dialog.reset();
    ASSERT_TRUE(PollUntil([&] { return server().MappedWindows().empty(); }));
  }
}

TEST_P(SaverAtDepth, ShowsThePictureAsTheScreenHadIt) {
  const Screenshot desktop = server().Shoot();
  auto saver = Start("/s");
  WalkRight(desktop);
}

INSTANTIATE_TEST_SUITE_P(TrueColorScreens, SaverAtDepth, ::testing::Values(15, 16, 24, 30),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Depth" + std::to_string(info.param);
                         });

struct EndingInput {
  const char* name;
  std::vector<std::string> xdotool;
};

void PrintTo(const EndingInput& input, std::ostream* out) { *out << input.name; }

class SaverEndsOn : public SaverOnX, public ::testing::WithParamInterface<EndingInput> {};

TEST_P(SaverEndsOn, InputEndsItWithStatusZero) {
  auto saver = Start("/s");
  ASSERT_TRUE(WalkShown(20));
  ASSERT_TRUE(Xdotool(GetParam().xdotool));
  const std::optional<int> status = saver->Wait();
  ASSERT_TRUE(status) << "the saver still runs";
  EXPECT_EQ(Outcome(status), "exit status 0") << Output(1);
}

INSTANTIATE_TEST_SUITE_P(Input, SaverEndsOn,
                         ::testing::Values(EndingInput{"Letter", {"key", "a"}},
                                           EndingInput{"ShiftAlone", {"key", "shift"}},
                                           EndingInput{"AltAlone", {"key", "alt"}},
                                           EndingInput{"LeftClick", {"click", "1"}},
                                           EndingInput{"MiddleClick", {"click", "2"}},
                                           EndingInput{"RightClick", {"click", "3"}}),
                         [](const ::testing::TestParamInfo<EndingInput>& info) {
                           return info.param.name;
                         });

TEST_F(SaverOnX, SmallMovementsAndTheWheelLeaveItRunningAMovementOfMoreThanThreeEndsIt) {
  auto saver = Start("/s");
  ASSERT_TRUE(WalkShown(20));
  // The first movement only marks where the pointer was seen, however far it went; from there
  // 2 across is not enough, nor a turn of the wheel.
  const std::vector<std::vector<std::string>> harmless = {{"mousemove_relative", "--", "1", "0"},
                                                          {"mousemove_relative", "--", "2", "0"},
                                                          {"click", "4"},
                                                          {"click", "5"}};
  for (const std::vector<std::string>& input : harmless) {
    ASSERT_TRUE(Xdotool(input));
    ASSERT_TRUE(WalkGoesOn(*saver)) << "ended by xdotool " << input[0] << " " << input.back();
  }
  // 2 further across and 1 down: 5 from where it was first seen.
  ASSERT_TRUE(Xdotool({"mousemove_relative", "--", "2", "1"}));
  const std::optional<int> status = saver->Wait();
  ASSERT_TRUE(status) << "the saver still runs";
  EXPECT_EQ(Outcome(status), "exit status 0") << Output(1);
}

TEST_F(SaverOnX, ASecondSaverBesideTheFirstEndsAtOnceWithoutAWindow) {
  auto first = Start("/s");
  ASSERT_TRUE(SaverShown());
  server().WatchCreations();
  auto second = Start("/s");
  const std::optional<int> status = second->Wait();
  ASSERT_TRUE(status) << "the second saver still runs";
  EXPECT_EQ(Outcome(status), "exit status 0") << Output(2);
  EXPECT_EQ(server().CreatedSince(), 0) << "the second saver made a window";
  EXPECT_TRUE(first->Running());
}

TEST_F(SaverOnX, LosingTheServerEndsItWithAMessageAndNoCoreDump) {
  auto saver = Start("/s");
  ASSERT_TRUE(WalkShown(20));
  server().Kill();
  const std::optional<int> status = saver->Wait();
  ASSERT_TRUE(status) << "the saver still runs without its server";
  EXPECT_EQ(Outcome(status), "exit status " + std::to_string(platform::kStatusDisplayLost));
  EXPECT_NE(Output(1).find("quarbel: lost the connection to the X display"), std::string::npos)
      << Output(1);
}

// Where the program finds no display it can use: the message and the status, and no window.
struct UnusableDisplay {
  const char* name;
  int depth;            // of the test's Xvfb; 0: none runs
  const char* display;  // $DISPLAY when no Xvfb runs; nullptr: unset
  const char* message;
};

void PrintTo(const UnusableDisplay& display, std::ostream* out) { *out << display.name; }

class SaverRefuses : public x11test::ProgramOnX,
                     public ::testing::WithParamInterface<UnusableDisplay> {
  std::vector<std::string> Screens() const override {
    if (GetParam().depth == 0) return {};
    return {"640x480x" + std::to_string(GetParam().depth)};
  }
};

TEST_P(SaverRefuses, SaysWhyAndEndsWithItsStatus) {
  const UnusableDisplay& c = GetParam();
  std::vector<std::string> environment;
  if (c.display != nullptr) environment.push_back(std::string("DISPLAY=") + c.display);
  auto saver = Start("/s", environment);
  const std::optional<int> status = saver->Wait();
  ASSERT_TRUE(status) << "the saver still runs";
  EXPECT_EQ(Outcome(status), "exit status " + std::to_string(platform::kStatusNoDisplay));
  EXPECT_NE(Output(1).find(std::string("quarbel: ") + c.message), std::string::npos) << Output(1);
  if (c.depth != 0) {
    EXPECT_TRUE(server().MappedWindows().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Display, SaverRefuses,
    ::testing::Values(
        UnusableDisplay{"NoDisplayVariable", 0, nullptr, "cannot open display (none)"},
        UnusableDisplay{"NobodyServesIt", 0, ":64999", "cannot open display :64999"},
        UnusableDisplay{"EightBitScreen", 8, nullptr,
                        "the X display's 8-bit screen is not TrueColor; only TrueColor screens of "
                        "15, 16, 24 and 30 bits are supported"}),
    [](const ::testing::TestParamInfo<UnusableDisplay>& info) { return info.param.name; });

}  // namespace
