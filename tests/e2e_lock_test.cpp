// The lock with the built program on a real X server of the test's own: a protected saver holds
// the keyboard and the pointer or does not run, nothing of the input reaches another program,
// every X screen is covered, and a crash of the saver leaves the screen locked.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "base/exit_status.h"
#include "stored_password.h"
#include "temp_dir.h"
#include "x11_test_support.h"

namespace {

using test_support::StoredForm;
using x11test::ChildProcess;
using x11test::Outcome;
using x11test::PollUntil;
using x11test::Screenshot;
using x11test::XvfbServer;

constexpr char kPassword[] = "Geheim";

// Pixels that are not black in the rows between the prompt and the walking man.
int LitMiddle(const Screenshot& shot) {
  int lit = 0;
  for (int y = 40; y < shot.height - 200; ++y) {
    for (int x = 0; x < shot.width; ++x) lit += shot.At(x, y) != 0;
  }
  return lit;
}

class LockOnX : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(x11test::FindTool("xdotool").empty())
        << "xdotool is not installed (Debian package xdotool)";
    ASSERT_TRUE(server_.Running()) << server_.error();
    server_.PaintRoot([](int x, int y) { return static_cast<std::uint32_t>(0x804020 + x + y); });
  }

  void Protect(bool on) {
    std::ofstream(windir_.path() / "control.ini")
        << "[ScreenSaver.Quarbel]\nPWProtected=" << (on ? 1 : 0)
        << "\n[ScreenSaver]\nPassword=" << StoredForm(kPassword) << "\n";
  }

  std::unique_ptr<ChildProcess> Start(const std::string& commandLine) {
    auto process = std::make_unique<ChildProcess>(
        std::vector<std::string>{QUARBEL_BINARY, commandLine},
        std::vector<std::string>{"DISPLAY=" + server_.name(),
                                 "QUARBEL_WINDIR=" + windir_.path().string(), "WAYLAND_DISPLAY"},
        output_.path() / ("quarbel-" + std::to_string(++started_) + ".txt"));
    EXPECT_TRUE(process->Started());
    return process;
  }

  std::string Output(int run) const {
    std::ifstream in(output_.path() / ("quarbel-" + std::to_string(run) + ".txt"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  int Shown(const std::string& windowClass) {
    int count = 0;
    for (const x11test::TopWindow& w : server_.MappedWindows())
      count += w.windowClass == windowClass;
    return count;
  }
  bool SaverShown() {
    return PollUntil([&] { return Shown("WindowsScreenSaverClass") == 1; });
  }
  bool DialogsShown(int count) {
    return PollUntil([&] { return Shown("#32770") == count; });
  }

  bool Keys(const std::vector<std::string>& keys) {
    return x11test::XdotoolKeys(server_.name(), keys);
  }
  bool Type(const std::string& text) { return x11test::XdotoolType(server_.name(), text); }

  // A key opens the password dialog; the right password ends the saver.
  void Unlock() {
    ASSERT_TRUE(Keys({"x"}));
    ASSERT_TRUE(DialogsShown(1)) << "no password dialog";
    ASSERT_TRUE(Type(kPassword));
    ASSERT_TRUE(Keys({"Return"}));
  }

  XvfbServer server_{640, 480};
  test_support::TempDir windir_;
  test_support::TempDir output_;
  int started_ = 0;
};

TEST_F(LockOnX, AProtectedSaverThatCannotHaveTheKeyboardShowsNothingAndEndsWithStatusFive) {
  Protect(true);
  ASSERT_TRUE(server_.HoldKeyboard());
  auto saver = Start("/s");
  bool shown = false;
  PollUntil([&] {
    shown = shown || Shown("WindowsScreenSaverClass") > 0;
    return !saver->Running();
  });
  EXPECT_EQ(Outcome(saver->Wait()), "exit status " + std::to_string(platform::kStatusCouldNotLock));
  EXPECT_FALSE(shown) << "the saver showed its window without the lock";
  EXPECT_NE(
      Output(1).find("quarbel: could not lock the screen: another program holds the keyboard"),
      std::string::npos)
      << Output(1);
}

TEST_F(LockOnX, AnUnprotectedSaverShowsAtOnceAndTakesTheKeyboardWhenItIsFree) {
  Protect(false);
  ASSERT_TRUE(server_.HoldKeyboard());
  auto saver = Start("/s");
  ASSERT_TRUE(SaverShown());
  ASSERT_TRUE(PollUntil([&] { return LitMiddle(server_.Shoot()) > 0; })) << "no walk";
  EXPECT_TRUE(saver->Running());
  server_.ReleaseKeyboard();
  EXPECT_TRUE(PollUntil([&] { return !server_.CanGrabKeyboard(); }))
      << "the saver never took the keyboard";
  EXPECT_FALSE(server_.CanGrabPointer());
  ASSERT_TRUE(Keys({"a"}));
  EXPECT_EQ(Outcome(saver->Wait()), "exit status 0") << Output(1);
}

TEST_F(LockOnX, UnderAWindowManagerNoKeyReachesAnotherProgram) {
  const std::string openbox = x11test::FindTool("openbox");
  ASSERT_FALSE(openbox.empty()) << "openbox is not installed (Debian package openbox)";
  ChildProcess wm({openbox, "--sm-disable"}, {"DISPLAY=" + server_.name()},
                  output_.path() / "openbox.txt");
  x11test::KeySpy spy(server_.name());
  ASSERT_TRUE(PollUntil([&] { return spy.Focused(); }));
  Protect(true);
  auto saver = Start("/s");
  ASSERT_TRUE(SaverShown());
  // Alt+Tab opens the password dialog and switches nothing; Escape goes back to the saver.
  ASSERT_TRUE(Keys({"alt+Tab"}));
  ASSERT_TRUE(DialogsShown(1));
  ASSERT_TRUE(Type("abc"));
  ASSERT_TRUE(Keys({"Escape"}));
  ASSERT_TRUE(DialogsShown(0));
  Unlock();
  EXPECT_EQ(Outcome(saver->Wait()), "exit status 0") << Output(1);
  EXPECT_EQ(spy.Keys(), 0) << "keys reached another program";
}

TEST_F(LockOnX, AConfigurationDialogDoesNotKeepTheSaverFromStarting) {
  auto dialog = Start("/c");
  ASSERT_TRUE(DialogsShown(1));
  auto saver = Start("/s");
  ASSERT_TRUE(SaverShown()) << Output(2);
  ASSERT_TRUE(Keys({"a"}));
  EXPECT_EQ(Outcome(saver->Wait()), "exit status 0") << Output(2);
  EXPECT_TRUE(dialog->Running());
}

TEST(LockOnScreens, EveryScreenIsCoveredBlack) {
  XvfbServer server(std::vector<std::string>{"640x480x24", "800x600x24"});
  ASSERT_TRUE(server.Running()) << server.error();
  server.PaintRoot([](int, int) { return 0x336699u; }, 0);
  server.PaintRoot([](int, int) { return 0x808080u; }, 1);
  const auto black = [&](int screen) {
    const Screenshot shot = server.Shoot(screen);
    for (std::uint32_t p : shot.pixels) {
      if (p != 0) return false;
    }
    return true;
  };
  ASSERT_FALSE(black(1));
  test_support::TempDir windir;
  ChildProcess saver({QUARBEL_BINARY, "/s"},
                     {"DISPLAY=" + server.name(), "QUARBEL_WINDIR=" + windir.path().string()},
                     windir.path() / "output.txt");
  ASSERT_TRUE(PollUntil([&] { return !server.CanGrabPointer(); }));
  EXPECT_TRUE(PollUntil([&] { return black(1); })) << "the second screen is not covered";
}

struct Crash {
  const char* name;
  int signal;
};

void PrintTo(const Crash& crash, std::ostream* out) { *out << crash.name; }

class LockAfterCrash : public LockOnX, public ::testing::WithParamInterface<Crash> {};

TEST_P(LockAfterCrash, TheScreenStaysCoveredAndLockedAndTheRightPasswordEndsIt) {
  x11test::KeySpy spy(server_.name());
  ASSERT_TRUE(PollUntil([&] { return spy.Focused(); }));
  Protect(true);
  auto guardian = Start("/s");
  ASSERT_TRUE(SaverShown());
  std::vector<int> children = x11test::ChildrenOf(guardian->pid());
  ASSERT_EQ(children.size(), 1u) << "the saver does not run under a guardian";
  const int first = children[0];
  ASSERT_EQ(kill(first, GetParam().signal), 0);

  // The saver runs again, and what it captured was the guardian's black cover, not the desktop.
  ASSERT_TRUE(PollUntil([&] {
    children = x11test::ChildrenOf(guardian->pid());
    return children.size() == 1 && children[0] != first && Shown("WindowsScreenSaverClass") == 1;
  })) << "the saver was not started again";
  EXPECT_FALSE(server_.CanGrabKeyboard());
  EXPECT_FALSE(server_.CanGrabPointer());
  EXPECT_EQ(LitMiddle(server_.Shoot()), 0) << "the desktop shows after the crash";

  Unlock();
  EXPECT_EQ(Outcome(guardian->Wait()), "exit status 0") << Output(1);
  EXPECT_EQ(spy.Keys(), 0) << "keys reached another program";
}

INSTANTIATE_TEST_SUITE_P(Signals, LockAfterCrash,
                         ::testing::Values(Crash{"Segv", SIGSEGV}, Crash{"Kill", SIGKILL}),
                         [](const ::testing::TestParamInfo<Crash>& info) {
                           return info.param.name;
                         });

}  // namespace
