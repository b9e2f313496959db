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
#include <string>
#include <vector>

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

}  // namespace
