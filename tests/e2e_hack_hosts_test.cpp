// The built program as the saver of screen lockers other than xscreensaver, on an Xvfb of the
// test's own with a stand-in for the locker's window: xsecurelock's SIGUSR1, after which the walk
// starts over, and the picture that slides in where the locker keeps the desktop from its savers.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

// After GoogleTest, whose names Xlib's macros would take.
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/builtin_desktop.h"
#include "app/png.h"
#include "stand_in_daemon.h"
#include "walk_on_screen.h"
#include "x11_test_support.h"

namespace {

using x11test::ChildProcess;
using x11test::PollUntil;
using x11test::ReadFile;
using x11test::Screenshot;
using x11test::StandInDaemon;

constexpr int kWidth = 640;
constexpr int kHeight = 480;

std::string Hex(Window window) {
  char text[32];
  std::snprintf(text, sizeof(text), "0x%lx", window);
  return text;
}

class HackHost : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.Running()) << server_.error();
    server_.PaintRoot(walktest::Desktop);
  }

  // The user's xscreensaver settings, which xscreensaver-getimage reads; none without `lines`.
  void Settings(const char* lines) {
    if (lines != nullptr) std::ofstream(home_.path() / ".xscreensaver") << lines;
  }

  // `quarbel --root` drawing into `window`, as a locker starts its saver, with this PATH.
  std::unique_ptr<ChildProcess> StartIn(Window window, const std::string& path) {
    auto process = std::make_unique<ChildProcess>(
        std::vector<std::string>{QUARBEL_BINARY, "--root"},
        std::vector<std::string>{"DISPLAY=" + server_.name(), "HOME=" + home_.path().string(),
                                 "QUARBEL_WINDIR=" + windir_.path().string(), "PATH=" + path,
                                 "XSCREENSAVER_WINDOW=" + Hex(window)},
        output_.path() / "quarbel.txt");
    EXPECT_TRUE(process->Started());
    return process;
  }
  std::string Output() const { return ReadFile(output_.path() / "quarbel.txt"); }

  // Waits until the picture has come in by 60 columns or more and the screen shows the walk
  // over `picture` (or, without one, over anything); the screenshot, or nullopt when it never
  // did, with what was wrong in `problems`.
  std::optional<Screenshot> WalkOver(
      const std::optional<std::function<std::uint32_t(int, int)>>& picture, std::string& problems) {
    std::optional<Screenshot> shown;
    problems = "no picture came in";
    PollUntil([&] {
      const Screenshot shot = server_.Shoot();
      const std::optional<int> edge = walktest::PictureEdge(shot);
      if (!edge || *edge <= 0 || *edge > kWidth - 60) return false;
      problems = walktest::WalkProblems(shot, *edge, picture.value_or(walktest::Desktop));
      if (!picture) problems = "";
      if (problems.empty()) shown = shot;
      return shown.has_value();
    });
    return shown;
  }

  x11test::XvfbServer server_{kWidth, kHeight};
  x11test::TempDir home_;
  x11test::TempDir windir_;
  x11test::TempDir output_;
};

// xsecurelock sends its saver SIGUSR1 when its password prompt has closed: the walk starts over
// in the same process, from a black screen and with a picture taken anew.
class StartOver : public HackHost, public ::testing::WithParamInterface<bool> {};

TEST_P(StartOver, OnSigusr1WithANewPicture) {
  // A stand-in for xscreensaver-getimage that counts its runs.
  x11test::TempDir tools;
  const std::filesystem::path runs = tools.path() / "runs";
  const std::filesystem::path getimage = tools.path() / "xscreensaver-getimage";
  std::ofstream(getimage) << "#!/bin/sh\necho run >> " << runs.string()
                          << "\nexec /usr/libexec/xscreensaver/xscreensaver-getimage \"$@\"\n";
  std::filesystem::permissions(getimage, std::filesystem::perms::owner_all);
  auto count = [&] {
    const std::string text = ReadFile(runs);
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  };
  Settings("grabDesktopImages: True\ngrabVideoFrames: False\nchooseRandomImages: False\n");
  StandInDaemon daemon(server_.name(), 0, 0, kWidth, kHeight);

  struct sigaction ignore = {};
  struct sigaction before = {};
  ignore.sa_handler = SIG_IGN;
  if (GetParam()) sigaction(SIGUSR1, &ignore, &before);
  auto hack = StartIn(daemon.window(), tools.path().string() + ":/usr/bin:/bin");
  if (GetParam()) sigaction(SIGUSR1, &before, nullptr);

  std::string problems;
  ASSERT_TRUE(WalkOver(walktest::Desktop, problems)) << problems << Output();
  EXPECT_EQ(count(), 1);
  hack->Signal(SIGUSR1);
  EXPECT_TRUE(PollUntil([&] { return count() == 2 || !hack->Running(); }))
      << "no new picture was taken" << Output();
  EXPECT_TRUE(WalkOver(walktest::Desktop, problems)) << problems << Output();
  ASSERT_TRUE(hack->Running()) << x11test::Outcome(hack->Wait()) << Output();

  hack->Signal(SIGTERM);
  const std::optional<int> status = hack->Wait(std::chrono::seconds(10));
  ASSERT_TRUE(status) << "the hack still runs";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status << Output();
}

INSTANTIATE_TEST_SUITE_P(Signals, StartOver, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "IgnoredBefore" : "Default";
                         });

// A locker that shows its savers nothing of the desktop gives them a window inside its own, with
// no copy of the desktop on it (xsecurelock, MATE's screen saver). Where the user's settings ask
// for the desktop, or there are none, the built-in picture slides in; colour bars and image
// files, chosen in xscreensaver's settings, are kept.
enum class Expected { Builtin, ColourBars, ImageFile };

struct LockerCase {
  const char* name;
  const char* settings;  // ~/.xscreensaver; nullptr: none
  Expected picture;
};

void PrintTo(const LockerCase& c, std::ostream* out) { *out << c.name; }

class LockerWindow : public HackHost, public ::testing::WithParamInterface<LockerCase> {};

TEST_P(LockerWindow, ShowsThePictureThatFitsTheSettings) {
  const LockerCase& c = GetParam();
  x11test::TempDir images;
  std::string settings = c.settings != nullptr ? c.settings : "";
  if (const std::size_t at = settings.find("IMAGES"); at != std::string::npos) {
    settings.replace(at, 6, images.path().string());
  }
  Settings(c.settings != nullptr ? settings.c_str() : nullptr);
  // The one picture in the image folder: the desktop of these tests.
  std::vector<std::uint32_t> file;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) file.push_back(walktest::Desktop(x, y));
  }
  ASSERT_TRUE(
      platform::app::WritePng((images.path() / "desk.png").string(), kWidth, kHeight, file.data()));

  StandInDaemon locker(server_.name(), 0, 0, kWidth, kHeight, false);
  const Window saver = locker.MakeChild(0, 0, kWidth, kHeight);
  // Started outside xscreensaver, whose folder is not on the PATH.
  auto hack = StartIn(saver, "/usr/bin:/bin");

  const std::vector<std::uint32_t> builtin = platform::app::BuiltinDesktop(kWidth, kHeight);
  auto builtinAt = [&](int x, int y) { return builtin[static_cast<std::size_t>(y) * kWidth + x]; };
  std::string problems;
  std::optional<Screenshot> shot;
  switch (c.picture) {
    case Expected::Builtin:
      shot = WalkOver(builtinAt, problems);
      break;
    case Expected::ImageFile:
      shot = WalkOver(walktest::Desktop, problems);
      break;
    case Expected::ColourBars: {
      // More than one colour in a row of the strip, and neither the desktop's nor the built-in
      // picture's.
      const bool bars = PollUntil([&] {
        shot = WalkOver(std::nullopt, problems);
        if (!shot) return false;
        const int edge = *walktest::PictureEdge(*shot);
        const int row = kHeight / 2 - 60;
        std::set<std::uint32_t> colours;
        for (int x = edge; x < kWidth; ++x) colours.insert(shot->At(x, row));
        const std::uint32_t last = shot->At(kWidth - 1, row);
        problems = "the strip has " + std::to_string(colours.size()) + " colours";
        return colours.size() >= 2 && last != walktest::Desktop(kWidth - 1 - edge, row) &&
               last != builtinAt(kWidth - 1 - edge, row);
      });
      if (!bars) shot.reset();
      break;
    }
  }
  EXPECT_TRUE(shot) << problems << Output();
  EXPECT_TRUE(hack->Running()) << Output();
}

constexpr char kDesktopOnly[] =
    "grabDesktopImages: True\ngrabVideoFrames: False\nchooseRandomImages: False\n";
constexpr char kNothing[] =
    "grabDesktopImages: False\ngrabVideoFrames: False\nchooseRandomImages: False\n";
constexpr char kImageFiles[] =
    "grabDesktopImages:\tFalse\ngrabVideoFrames:\tFalse\nchooseRandomImages:\tTrue\n"
    "imageDirectory:\tIMAGES\n";

INSTANTIATE_TEST_SUITE_P(
    Settings, LockerWindow,
    ::testing::Values(LockerCase{"None", nullptr, Expected::Builtin},
                      LockerCase{"DesktopOnly", kDesktopOnly, Expected::Builtin},
                      LockerCase{"ColourBars", kNothing, Expected::ColourBars},
                      LockerCase{"ImageFiles", kImageFiles, Expected::ImageFile}),
    [](const ::testing::TestParamInfo<LockerCase>& info) { return info.param.name; });

}  // namespace
