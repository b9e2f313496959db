// The built program as an xscreensaver hack on an Xvfb of the test's own: `--root` and
// `--window-id` draw into a window that another program made, with a stand-in for the daemon
// (its window, its screenshot of the desktop and its grabs) and the real xscreensaver-getimage.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>

#include "base/exit_status.h"
#include "program_on_x.h"
#include "stand_in_daemon.h"
#include "walk_on_screen.h"

namespace {

using x11test::ChildProcess;
using x11test::Hex;
using x11test::Outcome;
using x11test::PollUntil;
using x11test::Screenshot;
using x11test::StandInDaemon;

constexpr int kWidth = 640;
constexpr int kHeight = 480;

class HackOnX : public x11test::ProgramOnX {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ProgramOnX::SetUp());
    server().PaintRoot(walktest::Desktop);
    AllowDesktopGrabs(true);
  }

  // What the user chose in xscreensaver's settings for the hacks' pictures.
  void AllowDesktopGrabs(bool allowed) {
    std::ofstream(home() / ".xscreensaver")
        << "grabDesktopImages: " << (allowed ? "True" : "False") << "\n"
        << "grabVideoFrames: False\nchooseRandomImages: False\n";
  }

  // The program as xscreensaver starts a hack, with xscreensaver-getimage on its PATH.
  std::unique_ptr<ChildProcess> StartHack(const std::vector<std::string>& arguments,
                                          std::vector<std::string> environment = {}) {
    environment.push_back("PATH=/usr/libexec/xscreensaver:/usr/bin:/bin");
    return StartProgram(arguments, environment);
  }
  std::unique_ptr<ChildProcess> StartIn(const StandInDaemon& daemon) {
    return StartHack({"--root"}, {"XSCREENSAVER_WINDOW=" + Hex(daemon.window())});
  }

  // Waits until the picture has come in by 60 columns or more in the part (left, width) of the
  // screen; that part of the screenshot.
  std::optional<Screenshot> PictureIn(int left, int width) {
    std::optional<Screenshot> part;
    const bool shown = PollUntil([&] {
      const Screenshot shot = server().Shoot();
      part = Screenshot{width, shot.height, {}};
      for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < width; ++x) part->pixels.push_back(shot.At(left + x, y));
      }
      const std::optional<int> edge = walktest::PictureEdge(*part);
      return edge && *edge > 0 && *edge <= width - 60;
    });
    return shown ? part : std::nullopt;
  }
};

// The scene as the daemon's window shows it, for each choice of picture.
struct PictureChoice {
  const char* name;
  bool desktopGrabs;
};

void PrintTo(const PictureChoice& choice, std::ostream* out) { *out << choice.name; }

class HackShows : public HackOnX, public ::testing::WithParamInterface<PictureChoice> {};

TEST_P(HackShows, ThePictureThatGetimageChoseComesInFromTheRight) {
  AllowDesktopGrabs(GetParam().desktopGrabs);
  StandInDaemon daemon(server().name(), 0, 0, kWidth, kHeight);
  auto hack = StartIn(daemon);
  std::optional<Screenshot> shot;
  std::string problems = "no picture came in";
  const bool right = PollUntil([&] {
    shot = PictureIn(0, kWidth);
    if (!shot) return false;
    const int edge = *walktest::PictureEdge(*shot);
    problems = walktest::WalkProblems(*shot, edge);
    if (GetParam().desktopGrabs) return problems.empty();
    // Colour bars: many colours, and not the desktop's pixels.
    std::set<std::uint32_t> colours;
    for (int x = edge; x < kWidth; ++x) colours.insert(shot->At(x, kHeight / 2 - 60));
    problems = "the strip has " + std::to_string(colours.size()) + " colours: " + problems;
    return colours.size() >= 4 && !problems.empty() &&
           shot->At(kWidth - 1, kHeight / 2 - 60) != walktest::Desktop(kWidth - 1 - edge, 180);
  });
  EXPECT_TRUE(right) << problems << Output(1);
  EXPECT_TRUE(hack->Running()) << Output(1);
}

INSTANTIATE_TEST_SUITE_P(Settings, HackShows,
                         ::testing::Values(PictureChoice{"DesktopGrabsAllowed", true},
                                           PictureChoice{"DesktopGrabsRefused", false}),
                         [](const ::testing::TestParamInfo<PictureChoice>& info) {
                           return info.param.name;
                         });

// How xscreensaver stops a hack: each of these ends it at once with status 0.
struct Stop {
  const char* name;
  int signal;
  bool ignoredBefore;  // the hack was started with the signal ignored
};

void PrintTo(const Stop& stop, std::ostream* out) { *out << stop.name; }

class HackStops : public HackOnX, public ::testing::WithParamInterface<Stop> {};

TEST_P(HackStops, OnTheSignalWithStatusZero) {
  StandInDaemon daemon(server().name(), 0, 0, kWidth, kHeight);
  struct sigaction ignore = {};
  struct sigaction before = {};
  ignore.sa_handler = SIG_IGN;
  if (GetParam().ignoredBefore) sigaction(GetParam().signal, &ignore, &before);
  auto hack = StartIn(daemon);
  if (GetParam().ignoredBefore) sigaction(GetParam().signal, &before, nullptr);
  ASSERT_TRUE(PictureIn(0, kWidth)) << Output(1);
  hack->Signal(GetParam().signal);
  const std::optional<int> status = hack->Wait(std::chrono::seconds(10));
  ASSERT_TRUE(status) << "the hack still runs";
  EXPECT_EQ(Outcome(status), "exit status 0") << Output(1);
}

INSTANTIATE_TEST_SUITE_P(
    Signals, HackStops,
    ::testing::Values(Stop{"Term", SIGTERM, false}, Stop{"Interrupt", SIGINT, false},
                      Stop{"HangUp", SIGHUP, false}, Stop{"TermIgnoredBefore", SIGTERM, true}),
    [](const ::testing::TestParamInfo<Stop>& info) { return info.param.name; });

TEST_F(HackOnX, EndsWhenItsWindowIsDestroyed) {
  StandInDaemon daemon(server().name(), 0, 0, kWidth, kHeight);
  auto hack = StartIn(daemon);
  ASSERT_TRUE(PictureIn(0, kWidth)) << Output(1);
  daemon.DestroyWindow();
  const std::optional<int> status = hack->Wait(std::chrono::seconds(10));
  ASSERT_TRUE(status) << "the hack still runs without its window";
  EXPECT_EQ(Outcome(status), "exit status 0") << Output(1);
}

TEST_F(HackOnX, AResizedWindowKeepsTheScreenSizeItStartedWith) {
  StandInDaemon daemon(server().name(), 0, 0, kWidth, kHeight);
  auto hack = StartIn(daemon);
  ASSERT_TRUE(PictureIn(0, kWidth)) << Output(1);
  daemon.Resize(200, 100);
  daemon.Resize(kWidth, kHeight);
  // The walk goes on across the whole window.
  ASSERT_TRUE(PictureIn(0, kWidth)) << Output(1);
  const std::optional<int> before = walktest::PictureEdge(server().Shoot());
  EXPECT_TRUE(PollUntil([&] {
    const std::optional<int> now = walktest::PictureEdge(server().Shoot());
    return !hack->Running() || (before && now && std::abs(*now - *before) >= 20);
  }));
  EXPECT_TRUE(hack->Running()) << Output(1);
}

TEST_F(HackOnX, ThePreviewDrawsOnlyInItsWindowAndMakesNone) {
  // The preview has no screenshot of its own: getimage draws colour bars.
  AllowDesktopGrabs(false);
  StandInDaemon daemon(server().name(), 0, 0, kWidth, kHeight);
  const Window preview = daemon.MakeChild(320, 0, 320, kHeight);
  server().WatchCreations();
  // The settings program appends --window-id to the hack's command.
  auto hack = StartHack({"--root", "--window-id", Hex(preview)});
  ASSERT_TRUE(PictureIn(320, 320)) << Output(1);
  const Screenshot shot = server().Shoot();
  EXPECT_EQ(walktest::NonBlack(shot, 0, 0, 320, kHeight), 0) << "drawn outside the preview";
  EXPECT_EQ(server().CreatedSince(), 0) << "the hack made a window of its own";
  EXPECT_TRUE(hack->Running()) << Output(1);
}

// One hack on each of two monitors, as xscreensaver runs them: each window is as large as its
// monitor, and shows the walk at full size.
TEST_F(HackOnX, TwoHacksSideBySideBothRun) {
  server().DeclareMonitors({{0, 0, kWidth / 2, kHeight}, {kWidth / 2, 0, kWidth / 2, kHeight}});
  StandInDaemon left(server().name(), 0, 0, kWidth / 2, kHeight);
  StandInDaemon right(server().name(), kWidth / 2, 0, kWidth / 2, kHeight);
  auto first = StartHack({"--window-id", Hex(left.window())});
  auto second = StartHack({"--window-id", Hex(right.window())});
  EXPECT_TRUE(PictureIn(0, kWidth / 2)) << Output(1);
  EXPECT_TRUE(PictureIn(kWidth / 2, kWidth / 2)) << Output(2);
  EXPECT_TRUE(first->Running()) << Output(1);
  EXPECT_TRUE(second->Running()) << Output(2);
}

// The size of the man, or of the prompt: the rows from the first to the last one with a pixel
// that is not black in the part (left, top)-(right, bottom) of the screenshot; 0 for none.
int RowsLit(const Screenshot& shot, int left, int top, int right, int bottom) {
  int first = -1;
  int last = -1;
  for (int y = std::max(top, 0); y < std::min(bottom, shot.height); ++y) {
    if (walktest::NonBlack(shot, left, y, right, y + 1) == 0) continue;
    if (first < 0) first = y;
    last = y;
  }
  return first < 0 ? 0 : last - first + 1;
}

// The part of a screenshot.
Screenshot Part(const Screenshot& shot, int left, int top, int width, int height) {
  Screenshot part{width, height, {}};
  for (int y = top; y < top + height; ++y) {
    for (int x = left; x < left + width; ++x) part.pixels.push_back(shot.At(x, y));
  }
  return part;
}

// How the server that runs the preview scales pictures: with XRender, or without it, when the
// program does.
struct Scaling {
  const char* name;
  bool render;
};

void PrintTo(const Scaling& scaling, std::ostream* out) { *out << scaling.name; }

// Two monitors: on the left, xscreensaver's window with the hack at full size; on the right, the
// settings' preview, a window of 400 x 300 pixels.
class PreviewInMiniature : public HackOnX, public ::testing::WithParamInterface<Scaling> {
 protected:
  std::vector<std::string> Screens() const override { return {"1280x480x24"}; }
  std::vector<std::string> ServerOptions() const override {
    if (GetParam().render) return {};
    return {"-extension", "RENDER"};
  }
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(HackOnX::SetUp());
    server().DeclareMonitors({{0, 0, kWidth, kHeight}, {kWidth, 0, kWidth, kHeight}});
  }
};

// The preview shows the screen of its monitor in miniature: the whole walk inside the window,
// the man and the prompt at its scale, over the desktop that the settings took, shrunk.
TEST_P(PreviewInMiniature, IsASmallCopyOfTheWalkOnTheMonitor) {
  constexpr int kPreviewLeft = kWidth + 120;
  constexpr int kPreviewTop = 90;
  constexpr int kPreviewWidth = 400;
  constexpr int kPreviewHeight = 300;
  constexpr double kScale = static_cast<double>(kPreviewHeight) / kHeight;
  StandInDaemon full(server().name(), 0, 0, kWidth, kHeight, false);
  StandInDaemon settings(server().name(), kWidth, 0, kWidth, kHeight, false);
  const Window preview =
      settings.MakeChild(kPreviewLeft - kWidth, kPreviewTop, kPreviewWidth, kPreviewHeight, true);
  auto fullHack = StartHack({"--window-id", Hex(full.window())});
  auto previewHack = StartHack({"--root", "--window-id", Hex(preview)});

  // Both walks on their way, with the man left of the picture.
  Screenshot shot;
  int fullEdge = 0;
  int previewEdge = 0;
  ASSERT_TRUE(PollUntil([&] {
    shot = server().Shoot();
    const auto fullEdgeNow = walktest::PictureEdge(Part(shot, 0, 0, kWidth, kHeight));
    const auto previewEdgeNow =
        walktest::PictureEdge(Part(shot, kPreviewLeft, kPreviewTop, kPreviewWidth, kPreviewHeight));
    if (!fullEdgeNow || !previewEdgeNow) return false;
    fullEdge = *fullEdgeNow;
    previewEdge = *previewEdgeNow;
    return fullEdge >= 200 && fullEdge <= kWidth - 60 && previewEdge >= 125 &&
           previewEdge <= kPreviewWidth - 40;
  })) << Output(1)
      << Output(2);
  EXPECT_EQ(walktest::WalkProblems(Part(shot, 0, 0, kWidth, kHeight), fullEdge), "");

  // Nothing outside the preview.
  const int outside =
      walktest::NonBlack(shot, kWidth, 0, 2 * kWidth, kHeight) -
      walktest::NonBlack(shot, kPreviewLeft, kPreviewTop, kPreviewLeft + kPreviewWidth,
                         kPreviewTop + kPreviewHeight);
  EXPECT_EQ(outside, 0) << "drawn outside the preview";

  // The man and the prompt at the preview's scale.
  const Screenshot small = Part(shot, kPreviewLeft, kPreviewTop, kPreviewWidth, kPreviewHeight);
  const int man = RowsLit(shot, 0, walktest::kClearTop, fullEdge, kHeight);
  const int smallMan = RowsLit(small, 0, 25, previewEdge, kPreviewHeight);
  EXPECT_NEAR(smallMan, man * kScale, 0.08 * man) << "the man: " << smallMan << " of " << man;
  // The prompt's text, without the blinking cursor after it.
  constexpr int kPromptText = 67;
  const int prompt = RowsLit(shot, 0, 0, kPromptText, walktest::kClearTop);
  const int smallPrompt = RowsLit(small, 0, 0, static_cast<int>(kPromptText * kScale), 25);
  EXPECT_NEAR(smallPrompt, prompt * kScale, 2) << "the prompt: " << smallPrompt << " of " << prompt;

  // The desktop of the monitor, whose pixels say which row of it they come from (in their blue),
  // shrunk: a row of the preview stands for 1.6 rows of the picture, about the one in its middle.
  int wrong = 0;
  for (int y = 25; y < 150; ++y) {
    for (int x = previewEdge + 2; x < kPreviewWidth; ++x) {
      const std::uint32_t p = small.At(x, y);
      const int blue = static_cast<int>(p & 0xFF);
      const bool desktop = (p >> 16) >= 0x82 && (p >> 16) <= 0x84;
      const double row = (y + 0.5) / kScale - 0.5;
      wrong += !desktop || std::abs(blue - row) > 2;
    }
  }
  EXPECT_EQ(wrong, 0) << "pixels of the picture that are not the desktop shrunk";
  EXPECT_TRUE(fullHack->Running()) << Output(1);
  EXPECT_TRUE(previewHack->Running()) << Output(2);
}

INSTANTIATE_TEST_SUITE_P(Servers, PreviewInMiniature,
                         ::testing::Values(Scaling{"ScaledByTheServer", true},
                                           Scaling{"ScaledByTheProgram", false}),
                         [](const ::testing::TestParamInfo<Scaling>& info) {
                           return info.param.name;
                         });

// Previews a few pixels across, which no host makes but nothing forbids: the box of the screen's
// pixels under one of theirs is too large for the server to be told (200 x 2 is just within
// it); each runs and draws into its window, white until it does.
struct TinyPreview {
  const char* name;
  int width, height;
};

void PrintTo(const TinyPreview& preview, std::ostream* out) { *out << preview.name; }

class TinyPreviews : public HackOnX, public ::testing::WithParamInterface<TinyPreview> {};

TEST_P(TinyPreviews, RunAndDrawInTheirWindow) {
  const TinyPreview& c = GetParam();
  constexpr std::uint32_t kWhite = 0xFFFFFF;
  StandInDaemon settings(server().name(), 0, 0, kWidth, kHeight, false);
  const Window preview = settings.MakeChild(100, 100, c.width, c.height, true, kWhite);
  auto hack = StartHack({"--root", "--window-id", Hex(preview)});
  EXPECT_TRUE(PollUntil(
      [&] { return !hack->Running() || (server().Shoot().At(100, 100) & 0xFFFFFF) != kWhite; }));
  EXPECT_TRUE(hack->Running()) << Output(1);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TinyPreviews,
                         ::testing::Values(TinyPreview{"OnePixel", 1, 1},
                                           TinyPreview{"TwoByTwo", 2, 2},
                                           TinyPreview{"AStripTwoHigh", 200, 2}),
                         [](const ::testing::TestParamInfo<TinyPreview>& info) {
                           return info.param.name;
                         });

TEST_F(HackOnX, PasswordProtectionIsXscreensaversAndInputOpensNoDialog) {
  Protect(true, "Geheim");
  StandInDaemon daemon(server().name(), 0, 0, kWidth, kHeight);
  auto hack = StartIn(daemon);
  ASSERT_TRUE(PictureIn(0, kWidth)) << Output(1);
  server().WatchCreations();
  for (const std::vector<std::string>& input : std::vector<std::vector<std::string>>{
           {"key", "a"}, {"mousemove", "10", "10"}, {"click", "1"}, {"key", "Return"}}) {
    ASSERT_TRUE(Xdotool(input));
  }
  ASSERT_TRUE(PictureIn(0, kWidth)) << Output(1);
  EXPECT_EQ(server().CreatedSince(), 0) << "the hack opened a window";
  EXPECT_TRUE(hack->Running()) << Output(1);
}

// What a window id that is no window gets: one line on standard error and a status.
struct BadTarget {
  const char* name;
  std::vector<std::string> arguments;
  const char* xscreensaverWindow;  // nullptr: unset
  int status;
  const char* message;
};

void PrintTo(const BadTarget& target, std::ostream* out) { *out << target.name; }

class HackRefuses : public HackOnX, public ::testing::WithParamInterface<BadTarget> {};

TEST_P(HackRefuses, SaysWhyAndShowsNothing) {
  const BadTarget& c = GetParam();
  server().WatchCreations();
  std::vector<std::string> environment;
  if (c.xscreensaverWindow != nullptr) {
    environment.push_back(std::string("XSCREENSAVER_WINDOW=") + c.xscreensaverWindow);
  }
  auto hack = StartHack(c.arguments, environment);
  const std::optional<int> status = hack->Wait(std::chrono::seconds(10));
  ASSERT_TRUE(status) << "the hack still runs";
  EXPECT_EQ(Outcome(status), "exit status " + std::to_string(c.status)) << Output(1);
  EXPECT_NE(Output(1).find(c.message), std::string::npos) << Output(1);
  EXPECT_EQ(server().CreatedSince(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, HackRefuses,
    ::testing::Values(BadTarget{"Garbage",
                                {"--window-id", "window"},
                                nullptr,
                                platform::kStatusUsage,
                                "quarbel: --window-id needs a window id, not window"},
                      BadTarget{"Zero",
                                {"--window-id", "0"},
                                nullptr,
                                platform::kStatusUsage,
                                "quarbel: --window-id needs a window id, not 0"},
                      BadTarget{"Missing",
                                {"--window-id"},
                                nullptr,
                                platform::kStatusUsage,
                                "quarbel: --window-id needs a window id"},
                      BadTarget{"NoSuchWindow",
                                {"--window-id", "0x3fffff1"},
                                nullptr,
                                platform::kStatusNoDisplay,
                                "quarbel: there is no window 0x3fffff1 on the X display"},
                      BadTarget{"EnvironmentGarbage",
                                {"--root"},
                                "0xZZ",
                                platform::kStatusUsage,
                                "quarbel: XSCREENSAVER_WINDOW needs a window id, not 0xZZ"},
                      BadTarget{"EnvironmentNoSuchWindow",
                                {"--root"},
                                "67108849",
                                platform::kStatusNoDisplay,
                                "quarbel: there is no window 0x3fffff1 on the X display"}),
    [](const ::testing::TestParamInfo<BadTarget>& info) { return info.param.name; });

}  // namespace

namespace {

// The hack's process, found by the unique path it was started by; 0 when none runs (one that
// has ended but not yet been reaped does not run).
int RunningProcessOf(const std::filesystem::path& program) {
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string pid = entry.path().filename();
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream in(entry.path() / "cmdline");
    std::string argv0;
    std::getline(in, argv0, '\0');
    if (argv0 != program.string()) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t state = text.rfind(')');
    if (state != std::string::npos && text.compare(state + 2, 1, "Z") != 0) return std::stoi(pid);
  }
  return 0;
}

// xscreensaver itself, which refuses to run hacks for root: as root, the test runs it as nobody.
std::vector<std::string> AsUser(std::vector<std::string> argv) {
  if (geteuid() != 0) return argv;
  argv.insert(argv.begin(),
              {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--"});
  return argv;
}

using HackInXscreensaver = x11test::ProgramOnX;

TEST_F(HackInXscreensaver, TheDaemonRunsItAndStopsIt) {
  ASSERT_FALSE(x11test::FindTool("xscreensaver").empty())
      << "xscreensaver is not installed (Debian package xscreensaver)";
  std::filesystem::permissions(home(), std::filesystem::perms::all);
  const std::filesystem::path program = home() / "quarbel";
  std::filesystem::create_symlink(QUARBEL_BINARY, program);
  std::ofstream(home() / ".xscreensaver")
      << "mode: one\nselected: 0\nfade: False\nunfade: False\nsplash: False\nlock: False\n"
      << "timeout: 0:30:00\ngrabDesktopImages: False\nchooseRandomImages: False\n"
      << "programs: \\\n  " << program.string() << " --root \\n\\\n";
  // As nobody, the daemon and its hack may use the home folder, not the test's Windows directory.
  const std::vector<std::string> environment = {"QUARBEL_WINDIR=" + home().string()};
  auto daemon = StartTool("xscreensaver", AsUser({"xscreensaver", "-no-splash"}), environment);
  auto command = [&](const std::string& verb) {
    return RunTool(AsUser({"xscreensaver-command", verb}), environment);
  };
  ASSERT_TRUE(PollUntil([&] { return command("-time"); })) << ToolOutput("xscreensaver");

  ASSERT_TRUE(command("-activate"));
  const bool shown = PollUntil([&] {
    const Screenshot shot = server().Shoot();
    // The prompt, the black screen left of the picture, and the man.
    return RunningProcessOf(program) != 0 && walktest::NonBlack(shot, 0, 0, 100, 30) >= 20 &&
           walktest::NonBlack(shot, 0, 40, 100, kHeight - 200) == 0 &&
           walktest::NonBlack(shot, 0, kHeight - 190, kWidth, kHeight) >= 1000;
  });
  EXPECT_TRUE(shown) << "no prompt and no man in the daemon's window" << ToolOutput("xscreensaver");

  ASSERT_TRUE(command("-deactivate"));
  EXPECT_TRUE(PollUntil([&] { return RunningProcessOf(program) == 0; }))
      << "the hack still runs after the daemon stopped it";
  command("-exit");
  daemon->Wait(std::chrono::seconds(10));
}

}  // namespace
