// Quarbel as the saver of screen lockers other than xscreensaver, on an Xvfb of the test's own.
// With a stand-in for the locker's window: xsecurelock's SIGUSR1, after which the walk starts
// over, and the picture that slides in where the locker keeps the desktop from its savers. With
// the lockers themselves, Debian's MATE screen saver and xsecurelock, and Quarbel installed as
// its package installs it: a staging install of the build is put over /usr in a mount namespace
// of the test's own, which is also where xsecurelock's password check finds a known password.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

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
#include "program_on_x.h"
#include "stand_in_daemon.h"
#include "walk_on_screen.h"

namespace {

namespace fs = std::filesystem;

using x11test::ChildProcess;
using x11test::FindTool;
using x11test::Hex;
using x11test::Outcome;
using x11test::PollUntil;
using x11test::ReadFile;
using x11test::Screenshot;
using x11test::StandInDaemon;

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// The picture that slides in where a locker keeps the desktop from its savers.
std::uint32_t Builtin(int x, int y) {
  static const std::vector<std::uint32_t> picture = platform::app::BuiltinDesktop(kWidth, kHeight);
  return picture[static_cast<std::size_t>(y) * kWidth + x];
}

// The desktop of these tests on the screen.
class HostOnX : public x11test::ProgramOnX {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ProgramOnX::SetUp());
    server().PaintRoot(walktest::Desktop);
  }

  // The user's xscreensaver settings, which xscreensaver-getimage reads; none without `lines`.
  void Settings(const char* lines) {
    if (lines != nullptr) std::ofstream(home() / ".xscreensaver") << lines;
  }
  // The settings choose image files from `folder`, which then holds one: the desktop of these
  // tests.
  void ChooseImageFiles(const fs::path& folder) {
    std::vector<std::uint32_t> file;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) file.push_back(walktest::Desktop(x, y));
    }
    ASSERT_TRUE(
        platform::app::WritePng((folder / "desk.png").string(), kWidth, kHeight, file.data()));
    const std::string lines =
        "grabDesktopImages:\tFalse\ngrabVideoFrames:\tFalse\nchooseRandomImages:\tTrue\n"
        "imageDirectory:\t" +
        folder.string() + "\n";
    Settings(lines.c_str());
  }

  // Waits until the picture has come in by 60 columns or more and the screen shows the walk
  // over `picture` (or, without one, over anything); the screenshot, or nullopt when it never
  // did, with what was wrong in `problems`.
  std::optional<Screenshot> WalkOver(
      const std::optional<std::function<std::uint32_t(int, int)>>& picture, std::string& problems) {
    std::optional<Screenshot> shown;
    problems = "no picture came in";
    PollUntil([&] {
      const Screenshot shot = server().Shoot();
      const std::optional<int> edge = walktest::PictureEdge(shot);
      if (!edge || *edge <= 0 || *edge > kWidth - 60) return false;
      problems = picture ? walktest::WalkProblems(shot, *edge, *picture) : "";
      if (problems.empty()) shown = shot;
      return shown.has_value();
    });
    return shown;
  }
};

class HackHost : public HostOnX {
 protected:
  // `quarbel --root` drawing into `window`, as a locker starts its saver, with this PATH; what it
  // writes is Output(1).
  std::unique_ptr<ChildProcess> StartIn(Window window, const std::string& path) {
    return StartProgram({"--root"}, {"PATH=" + path, "XSCREENSAVER_WINDOW=" + Hex(window)});
  }
};

// xsecurelock sends its saver SIGUSR1 when its password prompt has closed: the walk starts over
// in the same process, from a black screen and with a picture taken anew.
class StartOver : public HackHost, public ::testing::WithParamInterface<bool> {};

TEST_P(StartOver, OnSigusr1WithANewPicture) {
  // A stand-in for xscreensaver-getimage that counts its runs.
  test_support::TempDir tools;
  const fs::path runs = tools.path() / "runs";
  const fs::path getimage = tools.path() / "xscreensaver-getimage";
  std::ofstream(getimage) << "#!/bin/sh\necho run >> " << runs.string()
                          << "\nexec /usr/libexec/xscreensaver/xscreensaver-getimage \"$@\"\n";
  fs::permissions(getimage, fs::perms::owner_all);
  auto count = [&] {
    const std::string text = ReadFile(runs);
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  };
  Settings("grabDesktopImages: True\ngrabVideoFrames: False\nchooseRandomImages: False\n");
  StandInDaemon daemon(server().name(), 0, 0, kWidth, kHeight);

  struct sigaction ignore = {};
  struct sigaction before = {};
  ignore.sa_handler = SIG_IGN;
  if (GetParam()) sigaction(SIGUSR1, &ignore, &before);
  auto hack = StartIn(daemon.window(), tools.path().string() + ":/usr/bin:/bin");
  if (GetParam()) sigaction(SIGUSR1, &before, nullptr);

  std::string problems;
  ASSERT_TRUE(WalkOver(walktest::Desktop, problems)) << problems << Output(1);
  EXPECT_EQ(count(), 1);
  hack->Signal(SIGUSR1);
  EXPECT_TRUE(PollUntil([&] { return count() == 2 || !hack->Running(); }))
      << "no new picture was taken" << Output(1);
  EXPECT_TRUE(WalkOver(walktest::Desktop, problems)) << problems << Output(1);
  ASSERT_TRUE(hack->Running()) << Outcome(hack->Wait()) << Output(1);

  hack->Signal(SIGTERM);
  const std::optional<int> status = hack->Wait(std::chrono::seconds(10));
  ASSERT_TRUE(status) << "the hack still runs";
  EXPECT_EQ(Outcome(status), "exit status 0") << Output(1);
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
  const char* settings;  // ~/.xscreensaver; nullptr: none (or, for image files, ChooseImageFiles)
  Expected picture;
};

void PrintTo(const LockerCase& c, std::ostream* out) { *out << c.name; }

class LockerWindow : public HackHost, public ::testing::WithParamInterface<LockerCase> {};

TEST_P(LockerWindow, ShowsThePictureThatFitsTheSettings) {
  const LockerCase& c = GetParam();
  test_support::TempDir images;
  if (c.picture == Expected::ImageFile) {
    ChooseImageFiles(images.path());
  } else {
    Settings(c.settings);
  }
  StandInDaemon locker(server().name(), 0, 0, kWidth, kHeight, false);
  const Window saver = locker.MakeChild(0, 0, kWidth, kHeight);
  // Started outside xscreensaver, whose folder is not on the PATH.
  auto hack = StartIn(saver, "/usr/bin:/bin");

  std::string problems;
  std::optional<Screenshot> shot;
  switch (c.picture) {
    case Expected::Builtin:
      shot = WalkOver(Builtin, problems);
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
               last != Builtin(kWidth - 1 - edge, row);
      });
      if (!bars) shot.reset();
      break;
    }
  }
  EXPECT_TRUE(shot) << problems << Output(1);
  EXPECT_TRUE(hack->Running()) << Output(1);
}

constexpr char kDesktopOnly[] =
    "grabDesktopImages: True\ngrabVideoFrames: False\nchooseRandomImages: False\n";
constexpr char kNothing[] =
    "grabDesktopImages: False\ngrabVideoFrames: False\nchooseRandomImages: False\n";

INSTANTIATE_TEST_SUITE_P(
    Settings, LockerWindow,
    ::testing::Values(LockerCase{"None", nullptr, Expected::Builtin},
                      LockerCase{"DesktopOnly", kDesktopOnly, Expected::Builtin},
                      LockerCase{"ColourBars", kNothing, Expected::ColourBars},
                      LockerCase{"ImageFiles", nullptr, Expected::ImageFile}),
    [](const ::testing::TestParamInfo<LockerCase>& info) { return info.param.name; });

// The lockers themselves, with Quarbel installed in /usr as far as they can see: in a mount
// namespace of their own, the staging install of the build lies over /usr, and a shadow file of
// the test's own over /etc/shadow. Nothing of the machine is changed.
class InstalledUnderLocker : public HostOnX {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(HostOnX::SetUp());
    auto install =
        StartTool("install", {QUARBEL_CMAKE, "--install", QUARBEL_BUILD_DIR, "--prefix", "/usr"},
                  {"DESTDIR=" + stage_.path().string()});
    ASSERT_EQ(Outcome(install->Wait()), "exit status 0") << ToolOutput("install");
    auto probe =
        StartTool("probe", InNamespace({"test", "-x", "/usr/libexec/xsecurelock/saver_quarbel"}));
    if (Outcome(probe->Wait()) != "exit status 0") {
      GTEST_SKIP() << "the package cannot be put into /usr: this needs a mount namespace of the "
                      "test's own with overlayfs (unshare -m as root, or unshare -r where user "
                      "namespaces are allowed): "
                   << ToolOutput("probe");
    }
  }

  // `command` in a mount namespace where /usr holds the installed package (and, when given,
  // `shadow` is /etc/shadow).
  std::vector<std::string> InNamespace(const std::vector<std::string>& command,
                                       const fs::path& shadow = {}) const {
    std::vector<std::string> argv = {"unshare", "-m", "--propagation", "private"};
    if (geteuid() != 0) argv.insert(argv.begin() + 1, "-r");
    argv.insert(argv.end(), {"sh", "-c",
                             "mount -t overlay overlay -o \"lowerdir=$1/usr:/usr\" /usr &&"
                             " { [ -z \"$2\" ] || mount --bind \"$2\" /etc/shadow; } &&"
                             " shift 2 && exec \"$@\"",
                             "sh", stage_.path().string(), shadow.string()});
    argv.insert(argv.end(), command.begin(), command.end());
    return argv;
  }

  // Whether the process is a Quarbel that runs (one that has ended but not yet been reaped does
  // not).
  static bool QuarbelRuns(int pid) {
    const std::string proc = "/proc/" + std::to_string(pid);
    const std::string stat = ReadFile(proc + "/stat");
    const std::size_t state = stat.rfind(')');
    return ReadFile(proc + "/comm") == "quarbel\n" && state != std::string::npos &&
           stat.compare(state + 2, 1, "Z") != 0;
  }
  // The running processes of Quarbel that `pid` has started, and they theirs.
  static std::vector<int> QuarbelsUnder(int pid) {
    std::vector<int> found;
    for (int child : x11test::ChildrenOf(pid)) {
      if (QuarbelRuns(child)) found.push_back(child);
      const std::vector<int> below = QuarbelsUnder(child);
      found.insert(found.end(), below.begin(), below.end());
    }
    return found;
  }

  test_support::TempDir stage_;
};

TEST_F(InstalledUnderLocker, MateScreensaverFindsTheThemeAndRunsIt) {
  for (const char* tool : {"mate-screensaver", "mate-screensaver-command", "dbus-daemon"}) {
    if (FindTool(tool).empty()) {
      GTEST_SKIP() << tool << " is not installed (Debian packages mate-screensaver, dbus-daemon)";
    }
  }
  // The theme chosen as MATE's settings keep it, without a lock.
  const fs::path config = home() / ".config";
  fs::create_directories(config / "glib-2.0" / "settings");
  std::ofstream(config / "glib-2.0" / "settings" / "keyfile")
      << "[org/mate/screensaver]\nmode='single'\nthemes=['screensavers-quarbel']\n"
         "lock-enabled=false\n";
  // A session bus of the test's own.
  const test_support::TempDir runtime;
  const fs::path bus = runtime / "bus";
  auto busDaemon = StartTool(
      "bus", {"dbus-daemon", "--session", "--nofork", "--address=unix:path=" + bus.string()});
  ASSERT_TRUE(PollUntil([&] { return fs::exists(bus) || !busDaemon->Running(); }) &&
              busDaemon->Running())
      << ToolOutput("bus");
  const std::vector<std::string> environment = {
      "XDG_CONFIG_HOME=" + config.string(),
      "XDG_DATA_HOME",
      "XDG_DATA_DIRS",
      "XDG_CURRENT_DESKTOP=MATE",
      "GSETTINGS_BACKEND=keyfile",
      "NO_AT_BRIDGE=1",
      "DBUS_SESSION_BUS_ADDRESS=unix:path=" + bus.string()};
  auto saver = StartTool("mate", InNamespace({"mate-screensaver", "--no-daemon"}), environment);
  auto command = [&](const std::string& verb) {
    return RunTool({"mate-screensaver-command", verb}, environment);
  };
  ASSERT_TRUE(PollUntil([&] { return command("--query") || !saver->Running(); }) &&
              saver->Running())
      << ToolOutput("mate");

  ASSERT_TRUE(command("--activate"));
  std::string problems;
  EXPECT_TRUE(WalkOver(Builtin, problems)) << problems << ToolOutput("mate");
  const std::vector<int> quarbels = QuarbelsUnder(saver->pid());
  ASSERT_EQ(quarbels.size(), 1u) << "MATE's screen saver runs no Quarbel" << ToolOutput("mate");
  EXPECT_NE(
      ReadFile("/proc/" + std::to_string(quarbels[0]) + "/environ").find("XSCREENSAVER_WINDOW="),
      std::string::npos);

  ASSERT_TRUE(command("--deactivate"));
  EXPECT_TRUE(PollUntil([&] { return QuarbelsUnder(saver->pid()).empty(); }))
      << "Quarbel still runs after the screen saver stopped";
}

TEST_F(InstalledUnderLocker, XsecurelockRunsTheWalkStartsItOverAndEndsItAfterThePassword) {
  if (FindTool("xsecurelock").empty()) {
    GTEST_SKIP() << "xsecurelock is not installed (Debian package xsecurelock)";
  }
  // In the namespace the user is root, with the password "Geheim1" (openssl passwd -6).
  const test_support::TempDir etc;
  const fs::path shadow = etc / "shadow";
  std::ofstream(shadow) << "root:$6$quarbeltest$vH45f2Vtrj1WvqgO7ecwTAgFGithYNUpJbx.hw1ePZ/"
                           "Zul4PzPXCGGPAsaLhu4Arx3M.3eo6L5F4tOxMgpMX9.:19000:0:99999:7:::\n";
  auto locker =
      StartTool("xsecurelock", InNamespace({"xsecurelock"}, shadow),
                {"XSECURELOCK_SAVER=saver_quarbel", "XSECURELOCK_SAVER_RESET_ON_AUTH_CLOSE=1",
                 "XSECURELOCK_DISCARD_FIRST_KEYPRESS=0"});

  // No settings: xsecurelock shows its savers nothing of the desktop, and the built-in picture
  // slides in.
  std::string problems;
  ASSERT_TRUE(WalkOver(Builtin, problems)) << problems << ToolOutput("xsecurelock");
  const std::vector<int> first = QuarbelsUnder(locker->pid());
  ASSERT_EQ(first.size(), 1u) << ToolOutput("xsecurelock");

  // The prompt opens on a key and closes on Esc; then the walk starts over in the same process,
  // with the picture that the settings now choose.
  test_support::TempDir images;
  ChooseImageFiles(images.path());
  ASSERT_TRUE(Keys({"a", "Escape"}));
  EXPECT_TRUE(WalkOver(walktest::Desktop, problems)) << problems << ToolOutput("xsecurelock");
  EXPECT_EQ(QuarbelsUnder(locker->pid()), first) << "the saver did not live through the reset";

  ASSERT_TRUE(Type("Geheim1"));
  ASSERT_TRUE(Keys({"Return"}));
  EXPECT_EQ(Outcome(locker->Wait()), "exit status 0") << ToolOutput("xsecurelock");
  EXPECT_TRUE(PollUntil([&] { return !QuarbelRuns(first[0]); }))
      << "Quarbel still runs after the screen was unlocked";
}

}  // namespace
