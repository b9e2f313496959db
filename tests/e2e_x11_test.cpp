// The built program in saver mode on a real X server of the test's own (Xvfb), driven by
// xdotool: what it shows, what ends it, and how it meets a second instance and a server that
// goes away.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <memory>
#include <optional>

#include "app/png.h"
#include "base/exit_status.h"
#include "temp_dir.h"
#include "walk_on_screen.h"
#include "x11_test_support.h"

namespace {

using x11test::ChildProcess;
using x11test::Outcome;
using x11test::PollUntil;
using x11test::ReadFile;
using x11test::Screenshot;
using x11test::XvfbServer;

constexpr int kWidth = 640;
constexpr int kHeight = 480;

using walktest::Desktop;
using walktest::NonBlack;
using walktest::PictureEdge;
using walktest::WalkProblems;

class SaverOnX : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(x11test::FindTool("xdotool").empty())
        << "xdotool is not installed (Debian package xdotool)";
    ASSERT_TRUE(server_.Running()) << server_.error();
    server_.PaintRoot(Desktop);
    ASSERT_TRUE(x11test::Xdotool(server_.name(), {"mousemove", "300", "200"}));
  }

  std::unique_ptr<ChildProcess> Start(const std::string& commandLine) {
    return StartOn(server_, commandLine);
  }

  std::unique_ptr<ChildProcess> StartOn(XvfbServer& server, const std::string& commandLine) {
    auto process = std::make_unique<ChildProcess>(
        std::vector<std::string>{QUARBEL_BINARY, commandLine},
        std::vector<std::string>{"DISPLAY=" + server.name(),
                                 "QUARBEL_WINDIR=" + windir_.path().string(), surfaces_},
        output_.path() / ("quarbel-" + std::to_string(++started_) + ".txt"));
    EXPECT_TRUE(process->Started());
    return process;
  }
  std::string Output(int run) const {
    return ReadFile(output_.path() / ("quarbel-" + std::to_string(run) + ".txt"));
  }

  bool SaverWindowShown() { return SaverWindowShownOn(server_); }

  static bool SaverWindowShownOn(XvfbServer& server) {
    for (const x11test::TopWindow& w : server.MappedWindows()) {
      if (w.windowClass == "WindowsScreenSaverClass") return true;
    }
    return false;
  }

  // Waits until the saver's picture has come in by `width` columns; the screenshot that shows
  // it. (The desktop before the saver, whole from column 0, is not it.)
  std::optional<Screenshot> WalkShown(int width) { return WalkShownOn(server_, width); }

  std::optional<Screenshot> WalkShownOn(XvfbServer& server, int width) {
    std::optional<Screenshot> shot;
    const bool shown = PollUntil([&] {
      if (!SaverWindowShownOn(server)) return false;
      shot = server.Shoot();
      const std::optional<int> edge = PictureEdge(*shot);
      return edge && *edge > 0 && *edge <= kWidth - width;
    });
    return shown ? shot : std::nullopt;
  }

  // Waits until the walk has gone on by two steps or more: by then the saver has read all the
  // input that the server had before. False when it ended instead.
  bool WalkGoesOn(ChildProcess& saver) {
    const std::optional<int> start = PictureEdge(server_.Shoot());
    bool walked = false;
    PollUntil([&] {
      const std::optional<int> now = PictureEdge(server_.Shoot());
      walked = start && now && std::abs(*now - *start) >= 10;
      return walked || !saver.Running();
    });
    return walked && saver.Running();
  }

  // Waits until the walk shows right over the screen as it was; false, with the screen saved for
  // inspection, when it never does.
  bool WalkRight(XvfbServer& server, const Screenshot& desktop) {
    // The man only appears once the strip is wider than his reach, so poll for the whole scene.
    std::string problems = "no screenshot";
    std::optional<Screenshot> last;
    const bool shown = PollUntil([&] {
      last = WalkShownOn(server, 60);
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

  XvfbServer server_{kWidth, kHeight};
  // Unset: the X server draws what it can; "QUARBEL_MEMORY_SURFACES=1": all is drawn in memory.
  std::string surfaces_ = "QUARBEL_MEMORY_SURFACES";
  test_support::TempDir windir_;
  test_support::TempDir output_;
  int started_ = 0;
};

TEST_F(SaverOnX, ShowsThePictureComingBackFromTheRightWithTheManAndThePrompt) {
  const Screenshot desktop = server_.Shoot();
  auto saver = Start("/s");
  WalkRight(server_, desktop);

  std::vector<x11test::TopWindow> windows = server_.MappedWindows();
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(windows[0].windowClass, "WindowsScreenSaverClass");
  EXPECT_EQ(windows[0].instance, "quarbel");
  EXPECT_TRUE(windows[0].overrideRedirect);
  EXPECT_EQ(std::vector<int>({windows[0].x, windows[0].y, windows[0].width, windows[0].height}),
            std::vector<int>({0, 0, kWidth, kHeight}));
  EXPECT_FALSE(server_.CanGrabKeyboard()) << "the saver does not hold the keyboard";
  EXPECT_FALSE(server_.CanGrabPointer()) << "the saver does not hold the pointer";
}

// Every TrueColor depth: the colours of the screen go through the framebuffer and come back as
// they were.
class SaverAtDepth : public SaverOnX, public ::testing::WithParamInterface<int> {};

// What the X server draws of the walk and what the program draws in memory are the same.
class SaverDrawnBy : public SaverOnX, public ::testing::WithParamInterface<const char*> {};

TEST_P(SaverDrawnBy, ShowsTheWalkOverTheScreenAsItWas) {
  surfaces_ = GetParam();
  const Screenshot desktop = server_.Shoot();
  auto saver = Start("/s");
  WalkRight(server_, desktop);
}

INSTANTIATE_TEST_SUITE_P(Surfaces, SaverDrawnBy,
                         ::testing::Values("QUARBEL_MEMORY_SURFACES", "QUARBEL_MEMORY_SURFACES=1"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.index == 0 ? "TheServer" : "Memory");
                         });

TEST_F(SaverOnX, TheConfigurationDialogLooksTheSameWithEverythingDrawnInMemory) {
  const Screenshot desktop = server_.Shoot();
  std::optional<Screenshot> drawnByServer;
  for (const char* setting : {"QUARBEL_MEMORY_SURFACES", "QUARBEL_MEMORY_SURFACES=1"}) {
    surfaces_ = setting;
    auto dialog = Start("-c");
    // Once painted, the dialog stands still; the second one must come to look as the first.
    std::optional<Screenshot> picture;
    const auto shoot = [&]() -> std::optional<Screenshot> {
      if (server_.MappedWindows().empty()) return std::nullopt;
      Screenshot shot = server_.Shoot();
      if (shot.pixels == desktop.pixels) return std::nullopt;
      return shot;
    };
    ASSERT_TRUE(x11test::PictureSettles(shoot, drawnByServer, picture)) << setting;
    if (!drawnByServer) drawnByServer = picture;
    dialog.reset();
    ASSERT_TRUE(PollUntil([&] { return server_.MappedWindows().empty(); }));
  }
}

TEST_P(SaverAtDepth, ShowsThePictureAsTheScreenHadIt) {
  XvfbServer server(kWidth, kHeight, GetParam());
  ASSERT_TRUE(server.Running()) << server.error();
  server.PaintRoot(Desktop);
  const Screenshot desktop = server.Shoot();
  auto saver = StartOn(server, "/s");
  WalkRight(server, desktop);
}

INSTANTIATE_TEST_SUITE_P(TrueColor, SaverAtDepth, ::testing::Values(15, 16, 24, 30),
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
  ASSERT_TRUE(x11test::Xdotool(server_.name(), GetParam().xdotool));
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
    ASSERT_TRUE(x11test::Xdotool(server_.name(), input));
    ASSERT_TRUE(WalkGoesOn(*saver)) << "ended by xdotool " << input[0] << " " << input.back();
  }
  // 2 further across and 1 down: 5 from where it was first seen.
  ASSERT_TRUE(x11test::Xdotool(server_.name(), {"mousemove_relative", "--", "2", "1"}));
  const std::optional<int> status = saver->Wait();
  ASSERT_TRUE(status) << "the saver still runs";
  EXPECT_EQ(Outcome(status), "exit status 0") << Output(1);
}

TEST_F(SaverOnX, ASecondSaverBesideTheFirstEndsAtOnceWithoutAWindow) {
  auto first = Start("/s");
  ASSERT_TRUE(PollUntil([&] { return SaverWindowShown(); }));
  server_.WatchCreations();
  auto second = Start("/s");
  const std::optional<int> status = second->Wait();
  ASSERT_TRUE(status) << "the second saver still runs";
  EXPECT_EQ(Outcome(status), "exit status 0") << Output(2);
  EXPECT_EQ(server_.CreatedSince(), 0) << "the second saver made a window";
  EXPECT_TRUE(first->Running());
}

TEST_F(SaverOnX, LosingTheServerEndsItWithAMessageAndNoCoreDump) {
  auto saver = Start("/s");
  ASSERT_TRUE(WalkShown(20));
  server_.Kill();
  const std::optional<int> status = saver->Wait();
  ASSERT_TRUE(status) << "the saver still runs without its server";
  EXPECT_EQ(Outcome(status), "exit status " + std::to_string(platform::kStatusDisplayLost));
  EXPECT_NE(Output(1).find("quarbel: lost the connection to the X display"), std::string::npos)
      << Output(1);
}

// Where the program finds no display it can use: the message and the status, and no window.
struct UnusableDisplay {
  const char* name;
  int depth;            // of an Xvfb to run; 0: none
  const char* display;  // $DISPLAY when no Xvfb runs; nullptr: unset
  const char* message;
};

void PrintTo(const UnusableDisplay& display, std::ostream* out) { *out << display.name; }

class SaverRefuses : public ::testing::TestWithParam<UnusableDisplay> {};

TEST_P(SaverRefuses, SaysWhyAndEndsWithItsStatus) {
  const UnusableDisplay& c = GetParam();
  std::optional<XvfbServer> server;
  std::string display = c.display != nullptr ? c.display : "";
  if (c.depth != 0) {
    server.emplace(kWidth, kHeight, c.depth);
    ASSERT_TRUE(server->Running()) << server->error();
    display = server->name();
  }
  test_support::TempDir dir;
  ChildProcess saver(
      {QUARBEL_BINARY, "/s"},
      {display.empty() ? "DISPLAY" : "DISPLAY=" + display, "QUARBEL_WINDIR=" + dir.path().string()},
      dir.path() / "output.txt");
  const std::optional<int> status = saver.Wait();
  ASSERT_TRUE(status) << "the saver still runs";
  EXPECT_EQ(Outcome(status), "exit status " + std::to_string(platform::kStatusNoDisplay));
  const std::string output = ReadFile(dir.path() / "output.txt");
  EXPECT_NE(output.find(std::string("quarbel: ") + c.message), std::string::npos) << output;
  if (server) {
    EXPECT_TRUE(server->MappedWindows().empty());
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
