// The lock with the built program on a real X server of the test's own: a protected saver holds
// the keyboard and the pointer or does not run, nothing of the input reaches another program,
// every X screen is covered, and a crash of the saver leaves the screen locked.
#include <gtest/gtest.h>
#include <signal.h>

#include <optional>

#include "base/exit_status.h"
#include "program_on_x.h"
// After the tests' own headers: Xlib's macros would clash with GoogleTest's names.
#include <X11/extensions/XTest.h>

namespace {

using x11test::kSaverClass;
using x11test::Outcome;
using x11test::PollUntil;
using x11test::Screenshot;

constexpr char kPassword[] = "Geheim";

// Pixels that are not black in the rows between the prompt and the walking man.
int LitMiddle(const Screenshot& shot) {
  int lit = 0;
  for (int y = 40; y < shot.height - 200; ++y) {
    for (int x = 0; x < shot.width; ++x) lit += shot.At(x, y) != 0;
  }
  return lit;
}

class LockOnX : public x11test::ProgramOnX {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ProgramOnX::SetUp());
    server().PaintRoot([](int x, int y) { return static_cast<std::uint32_t>(0x804020 + x + y); });
  }

  // A key opens the password dialog; the right password ends the saver.
  void Unlock() {
    ASSERT_TRUE(Keys({"x"}));
    ASSERT_TRUE(DialogsShown(1)) << "no password dialog";
    ASSERT_TRUE(Type(kPassword));
    ASSERT_TRUE(Keys({"Return"}));
  }
};

TEST_F(LockOnX, AProtectedSaverThatCannotHaveTheKeyboardShowsNothingAndEndsWithStatusFive) {
  Protect(true, kPassword);
  ASSERT_TRUE(server().HoldKeyboard());
  auto saver = Start("/s");
  bool shown = false;
  PollUntil([&] {
    shown = shown || !Shown(kSaverClass).empty();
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
  Protect(false, kPassword);
  ASSERT_TRUE(server().HoldKeyboard());
  auto saver = Start("/s");
  ASSERT_TRUE(SaverShown());
  ASSERT_TRUE(PollUntil([&] { return LitMiddle(server().Shoot()) > 0; })) << "no walk";
  EXPECT_TRUE(saver->Running());
  server().ReleaseKeyboard();
  EXPECT_TRUE(PollUntil([&] { return !server().CanGrabKeyboard(); }))
      << "the saver never took the keyboard";
  EXPECT_FALSE(server().CanGrabPointer());
  ASSERT_TRUE(Keys({"a"}));
  EXPECT_EQ(Outcome(saver->Wait()), "exit status 0") << Output(1);
}

TEST_F(LockOnX, UnderAWindowManagerNoKeyReachesAnotherProgram) {
  ASSERT_NO_FATAL_FAILURE(Manage());
  x11test::KeySpy spy(server().name());
  ASSERT_TRUE(PollUntil([&] { return spy.Focused(); }));
  Protect(true, kPassword);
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

class LockOnScreens : public x11test::ProgramOnX {
  std::vector<std::string> Screens() const override { return {"640x480x24", "800x600x24"}; }
};

TEST_F(LockOnScreens, EveryScreenIsCoveredBlack) {
  server().PaintRoot([](int, int) { return 0x336699u; }, 0);
  server().PaintRoot([](int, int) { return 0x808080u; }, 1);
  const auto black = [&](int screen) {
    const Screenshot shot = server().Shoot(screen);
    for (std::uint32_t p : shot.pixels) {
      if (p != 0) return false;
    }
    return true;
  };
  ASSERT_FALSE(black(1));
  auto saver = Start("/s");
  ASSERT_TRUE(PollUntil([&] { return !server().CanGrabPointer(); })) << Output(1);
  EXPECT_TRUE(PollUntil([&] { return black(1); })) << "the second screen is not covered";
}

// The guardian holds the pointer devices away from the core pointer; the saver still sees the
// pointer move where it asks the server for it, as a mouse (here the XTEST device) moves it.
TEST_F(LockOnX, AMovementOfThePointerAsksForThePassword) {
  Protect(true, kPassword);
  auto guardian = Start("/s");
  ASSERT_TRUE(SaverShown());
  ::Display* mouse = XOpenDisplay(server().name().c_str());
  ASSERT_NE(mouse, nullptr);
  int x = 100;
  const bool asked = PollUntil([&] {
    x = x == 100 ? 300 : 100;
    XTestFakeMotionEvent(mouse, 0, x, 200, CurrentTime);
    XSync(mouse, False);
    return !Shown(x11test::kDialogClass).empty();
  });
  XCloseDisplay(mouse);
  ASSERT_TRUE(asked) << "no password dialog";
  ASSERT_TRUE(Type(kPassword));
  ASSERT_TRUE(Keys({"Return"}));
  EXPECT_EQ(Outcome(guardian->Wait()), "exit status 0") << Output(1);
}

struct Crash {
  const char* name;
  int signal;
};

void PrintTo(const Crash& crash, std::ostream* out) { *out << crash.name; }

class LockAfterCrash : public LockOnX, public ::testing::WithParamInterface<Crash> {};

TEST_P(LockAfterCrash, TheScreenStaysCoveredAndLockedAndTheRightPasswordEndsIt) {
  x11test::KeySpy spy(server().name());
  ASSERT_TRUE(PollUntil([&] { return spy.Focused(); }));
  Protect(true, kPassword);
  auto guardian = Start("/s");
  ASSERT_TRUE(SaverShown());
  std::vector<int> children = x11test::ChildrenOf(guardian->pid());
  ASSERT_EQ(children.size(), 1u) << "the saver does not run under a guardian";
  const int first = children[0];
  ASSERT_EQ(kill(first, GetParam().signal), 0);

  // The saver runs again, and what it captured was the guardian's black cover, not the desktop.
  ASSERT_TRUE(PollUntil([&] {
    children = x11test::ChildrenOf(guardian->pid());
    return children.size() == 1 && children[0] != first && Shown(kSaverClass).size() == 1;
  })) << "the saver was not started again";
  EXPECT_FALSE(server().CanGrabKeyboard());
  EXPECT_FALSE(server().CanGrabPointer());
  EXPECT_EQ(LitMiddle(server().Shoot()), 0) << "the desktop shows after the crash";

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
