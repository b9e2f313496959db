// A saver on each monitor of an X screen whose monitors are declared through RandR, as
// `xrandr --setmonitor` declares them: two unequal monitors, with a dead area below the smaller
// one, and a table of other layouts (two equal, three, one turned, one smaller than the screen,
// overlapping, mirrored). Each monitor shows its own walk over its own part of the desktop; the
// input goes to the saver under the pointer, and the end of one ends them all.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "program_on_x.h"
#include "walk_on_screen.h"

namespace {

using x11test::kDialogClass;
using x11test::kSaverClass;
using x11test::Outcome;
using x11test::PollUntil;
using x11test::Screenshot;

using Monitor = x11test::XvfbServer::Monitor;

constexpr char kPassword[] = "Geheim";

// An X screen, the monitors declared on it, and the monitors that savers show on.
struct Layout {
  const char* name;
  int width;
  int height;
  std::vector<Monitor> declared;
  std::vector<Monitor> savers;
};

void PrintTo(const Layout& layout, std::ostream* out) { *out << layout.name; }

// Two unequal monitors, with a dead area below the smaller one.
constexpr int kScreenWidth = 3200;
constexpr int kScreenHeight = 1200;
const std::vector<Monitor> kMonitors = {{0, 0, 1920, 1200}, {1920, 0, 1280, 1024}};
const Layout kUnequal = {"TwoUnequal", kScreenWidth, kScreenHeight, kMonitors, kMonitors};

// The part of a screenshot.
Screenshot Part(const Screenshot& shot, const Monitor& m) {
  Screenshot part{m.width, m.height, {}};
  for (int y = m.y; y < m.y + m.height; ++y) {
    for (int x = m.x; x < m.x + m.width; ++x) part.pixels.push_back(shot.At(x, y));
  }
  return part;
}

bool Inside(const x11test::TopWindow& w, const Monitor& m) {
  return w.x >= m.x && w.y >= m.y && w.x + w.width <= m.x + m.width &&
         w.y + w.height <= m.y + m.height;
}

// Pixels that are not black outside the monitors.
int LitBetween(const Screenshot& shot, const std::vector<Monitor>& monitors) {
  int lit = 0;
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      const bool onOne = std::any_of(monitors.begin(), monitors.end(), [&](const Monitor& m) {
        return x >= m.x && x < m.x + m.width && y >= m.y && y < m.y + m.height;
      });
      lit += !onOne && shot.At(x, y) != 0;
    }
  }
  return lit;
}

// The screen of a layout, painted with the desktop of the walk tests, its monitors declared.
class OnMonitors : public x11test::ProgramOnX {
 protected:
  virtual const Layout& layout() const = 0;
  std::vector<std::string> Screens() const override {
    return {std::to_string(layout().width) + "x" + std::to_string(layout().height) + "x24"};
  }
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ProgramOnX::SetUp());
    server().PaintRoot(walktest::Desktop);
    server().DeclareMonitors(layout().declared);
  }

  // A saver window over each monitor of the savers', and no other.
  void ExpectASaverWindowOnEachMonitor() {
    const auto shown = Shown(kSaverClass);
    EXPECT_EQ(shown.size(), layout().savers.size());
    for (const Monitor& m : layout().savers) {
      EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                              [&](const auto& w) {
                                return w.x == m.x && w.y == m.y && w.width == m.width &&
                                       w.height == m.height;
                              }))
          << "no saver window over the monitor at " << m.x << "," << m.y;
    }
  }

  // Waits until every monitor shows its walk on its way, right against the desktop of its own
  // part, and black between them. (A screenshot may catch a saver between the two halves of a
  // step: the last one's problems are reported.)
  void ExpectAWalkOnEachMonitor() {
    const std::vector<Monitor>& monitors = layout().savers;
    std::string problems = "no walk on its way on every monitor";
    const bool right = PollUntil([&] {
      const Screenshot shot = server().Shoot();
      std::string seen;
      for (const auto& m : monitors) {
        const Screenshot part = Part(shot, m);
        const auto edge = walktest::PictureEdge(part);
        if (!edge || *edge < 200 || *edge > m.width - 60) return false;
        const std::string wrong = walktest::WalkProblems(
            part, *edge, [&](int x, int y) { return walktest::Desktop(x + m.x, y + m.y); });
        if (!wrong.empty()) {
          seen +=
              "on the monitor at " + std::to_string(m.x) + "," + std::to_string(m.y) + ": " + wrong;
        }
      }
      if (const int lit = LitBetween(shot, monitors); lit > 0) {
        seen += std::to_string(lit) + " pixels between the monitors are not black";
      }
      problems = seen;
      return seen.empty();
    });
    EXPECT_TRUE(right) << problems << Output(1);
  }
};

// The two unequal monitors, unprotected and protected.
class MonitorsOnX : public OnMonitors, public ::testing::WithParamInterface<bool> {
 protected:
  const Layout& layout() const override { return kUnequal; }
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OnMonitors::SetUp());
    Protect(GetParam(), kPassword);
  }

  // A key ends the savers; with protection it opens the password dialog, and the password ends
  // them.
  void EndWithAKey(x11test::ChildProcess& saver) {
    ASSERT_TRUE(Keys({"x"}));
    if (GetParam()) {
      ASSERT_TRUE(DialogsShown(1)) << "no password dialog";
      ASSERT_TRUE(Type(kPassword));
      ASSERT_TRUE(Keys({"Return"}));
    }
    EXPECT_EQ(Outcome(saver.Wait()), "exit status 0") << Output(1);
  }
};

TEST_P(MonitorsOnX, EachMonitorShowsItsOwnWalkAndAKeyOnOneEndsThemAll) {
  auto saver = Start("/s");
  ASSERT_TRUE(WindowsShown(kSaverClass, 2)) << Output(1);
  ExpectASaverWindowOnEachMonitor();
  ASSERT_NO_FATAL_FAILURE(ExpectAWalkOnEachMonitor());
  // The pointer moves onto the right monitor: there the password dialog shows.
  // (A shift key, which types nothing into a dialog that the movement may have opened.)
  ASSERT_TRUE(Xdotool({"mousemove", "2500", "600"}));
  ASSERT_TRUE(Keys({"Shift_L"}));
  if (GetParam()) {
    ASSERT_TRUE(DialogsShown(1)) << "no password dialog";
    const x11test::TopWindow dialog = Shown(kDialogClass).front();
    // The program centres it on its screen: the monitor.
    const auto& m = kMonitors[1];
    EXPECT_LE(std::abs(dialog.x + dialog.width / 2 - (m.x + m.width / 2)), 1)
        << "the dialog at " << dialog.x << "," << dialog.y << " is not centred on the monitor";
    EXPECT_LE(std::abs(dialog.y + dialog.height / 2 - (m.y + m.height / 2)), 1)
        << "the dialog at " << dialog.x << "," << dialog.y << " is not centred on the monitor";
    ASSERT_TRUE(Type(kPassword));
    ASSERT_TRUE(Keys({"Return"}));
  }
  EXPECT_EQ(Outcome(saver->Wait()), "exit status 0") << Output(1);
  EXPECT_TRUE(Shown(kSaverClass).empty());
}

// A movement of the pointer over the second monitor alone, no key: it is a movement for the
// saver that holds the pointer too, wherever its monitor is.
TEST_P(MonitorsOnX, AMovementOverTheOtherMonitorAloneEndsThemAll) {
  auto saver = Start("/s");
  ASSERT_TRUE(WindowsShown(kSaverClass, 2)) << Output(1);
  ASSERT_NO_FATAL_FAILURE(ExpectAWalkOnEachMonitor());
  for (const char* y : {"500", "700", "600"}) ASSERT_TRUE(Xdotool({"mousemove", "2500", y}));
  if (GetParam()) {
    ASSERT_TRUE(DialogsShown(1)) << "no password dialog";
    ASSERT_TRUE(Type(kPassword));
    ASSERT_TRUE(Keys({"Return"}));
  }
  EXPECT_EQ(Outcome(saver->Wait()), "exit status 0") << Output(1);
}

TEST_P(MonitorsOnX, WithoutMonitorsOneSaverHasTheWholeScreen) {
  server().ForgetMonitors();
  auto saver = Start("/s");
  ASSERT_TRUE(SaverShown()) << Output(1);
  const auto shown = Shown(kSaverClass);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].width, kScreenWidth);
  EXPECT_EQ(shown[0].height, kScreenHeight);
  EndWithAKey(*saver);
}

// Another program's window that comes up between the monitors is put back below the black.
TEST_P(MonitorsOnX, AnotherProgramsWindowBetweenTheMonitorsStaysBelowTheBlack) {
  auto saver = Start("/s");
  ASSERT_TRUE(WindowsShown(kSaverClass, 2)) << Output(1);
  auto other = StartTool("xmessage", {"xmessage", "-geometry", "+2100+1060", "Nebenan"});
  ASSERT_TRUE(WindowsShown("Xmessage", 1));
  EXPECT_TRUE(PollUntil([&] { return LitBetween(server().Shoot(), kMonitors) == 0; }))
      << "another program's window shows between the monitors";
  EndWithAKey(*saver);
}

// The monitors change while the savers run: the declared ones are gone, and the server tells of a
// change of its output (declared monitors come and go without a word). The savers start again on
// what is left, the whole screen.
TEST_P(MonitorsOnX, SaversStartAgainWhenTheMonitorsChange) {
  auto saver = Start("/s");
  ASSERT_TRUE(WindowsShown(kSaverClass, 2)) << Output(1);
  server().ForgetMonitors();
  ASSERT_TRUE(RunTool({"xrandr", "--output", "screen", "--off", "--fb", "3200x1200"}))
      << ToolOutput("xrandr");
  ASSERT_TRUE(PollUntil([&] {
    const auto shown = Shown(kSaverClass);
    return shown.size() == 1 && shown[0].width == kScreenWidth;
  })) << Output(1);
  EXPECT_TRUE(saver->Running());
  EndWithAKey(*saver);
}

INSTANTIATE_TEST_SUITE_P(Protection, MonitorsOnX, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Protected" : "Unprotected";
                         });

class MonitorsLocked : public MonitorsOnX {};

// The saver of one monitor killed: the guardian starts it again alone, while the other goes on.
TEST_P(MonitorsLocked, AKilledSaverIsStartedAgainAloneAndThePasswordEndsThemAll) {
  x11test::KeySpy spy(server().name());
  ASSERT_TRUE(PollUntil([&] { return spy.Focused(); }));
  auto guardian = Start("/s");
  ASSERT_TRUE(WindowsShown(kSaverClass, 2)) << Output(1);
  std::vector<int> savers;
  ASSERT_TRUE(PollUntil([&] {
    savers = x11test::ChildrenOf(guardian->pid());
    return savers.size() == 2;
  }));
  ASSERT_EQ(kill(savers[0], SIGKILL), 0);
  ASSERT_TRUE(PollUntil([&] {
    const std::vector<int> now = x11test::ChildrenOf(guardian->pid());
    return now.size() == 2 && std::count(now.begin(), now.end(), savers[0]) == 0 &&
           std::count(now.begin(), now.end(), savers[1]) == 1 && Shown(kSaverClass).size() == 2;
  })) << "the killed saver was not started again alone";
  EXPECT_FALSE(server().CanGrabKeyboard());

  ASSERT_TRUE(Xdotool({"mousemove", "300", "300"}));
  ASSERT_TRUE(Keys({"Shift_L"}));
  ASSERT_TRUE(DialogsShown(1)) << "no password dialog";
  EXPECT_TRUE(Inside(Shown(kDialogClass).front(), kMonitors[0]));
  ASSERT_TRUE(Type(kPassword));
  ASSERT_TRUE(Keys({"Return"}));
  EXPECT_EQ(Outcome(guardian->Wait()), "exit status 0") << Output(1);
  EXPECT_TRUE(PollUntil([&] { return Shown(kSaverClass).empty(); })) << "a saver is left";
  EXPECT_EQ(spy.Keys(), 0) << "keys reached another program";
}

INSTANTIATE_TEST_SUITE_P(Protection, MonitorsLocked, ::testing::Values(true),
                         [](const ::testing::TestParamInfo<bool>&) { return "Protected"; });

// The configuration dialog shows on the monitor with the pointer, where the program puts it on
// its screen: at the same place on either monitor.
TEST_P(MonitorsOnX, TheConfigurationDialogShowsOnThePointersMonitor) {
  std::vector<std::pair<int, int>> places;
  for (int i : {1, 0}) {
    const auto& m = kMonitors[static_cast<std::size_t>(i)];
    ASSERT_TRUE(Xdotool({"mousemove", std::to_string(m.x + 100), std::to_string(m.y + 100)}));
    auto dialog = Start("/c");
    ASSERT_TRUE(DialogsShown(1)) << Output(i == 1 ? 1 : 2);
    const x11test::TopWindow shown = Shown(kDialogClass).front();
    EXPECT_TRUE(Inside(shown, m)) << "monitor " << i;
    places.emplace_back(shown.x - m.x, shown.y - m.y);
    ASSERT_TRUE(PollUntil([&] { return server().Focus() == shown.id; })) << "monitor " << i;
    ASSERT_TRUE(Keys({"Escape"}));
    EXPECT_EQ(Outcome(dialog->Wait()), "exit status 1");
  }
  EXPECT_EQ(places[0], places[1]);
}

// Other layouts: a walk on each monitor that the savers show on, black between them, and a key
// that ends them all.
class Layouts : public OnMonitors, public ::testing::WithParamInterface<Layout> {
 protected:
  const Layout& layout() const override { return GetParam(); }
};

TEST_P(Layouts, AWalkOnEachMonitorAndBlackBetween) {
  auto saver = Start("/s");
  ASSERT_TRUE(WindowsShown(kSaverClass, GetParam().savers.size())) << Output(1);
  ExpectASaverWindowOnEachMonitor();
  ASSERT_NO_FATAL_FAILURE(ExpectAWalkOnEachMonitor());
  ASSERT_TRUE(Keys({"x"}));
  EXPECT_EQ(Outcome(saver->Wait()), "exit status 0") << Output(1);
}

INSTANTIATE_TEST_SUITE_P(
    Monitors, Layouts,
    ::testing::Values(
        Layout{"TwoEqual",
               2560,
               1024,
               {{0, 0, 1280, 1024}, {1280, 0, 1280, 1024}},
               {{0, 0, 1280, 1024}, {1280, 0, 1280, 1024}}},
        Layout{"Three",
               3840,
               1024,
               {{0, 0, 1280, 1024}, {1280, 0, 1280, 1024}, {2560, 0, 1280, 1024}},
               {{0, 0, 1280, 1024}, {1280, 0, 1280, 1024}, {2560, 0, 1280, 1024}}},
        Layout{"OneTurned",
               3120,
               1920,
               {{0, 0, 1200, 1920}, {1200, 0, 1920, 1200}},
               {{0, 0, 1200, 1920}, {1200, 0, 1920, 1200}}},
        Layout{
            "OneSmallerThanTheScreen", 2000, 1200, {{0, 100, 1600, 1000}}, {{0, 100, 1600, 1000}}},
        Layout{"Overlapping",
               2400,
               1200,
               {{0, 0, 1400, 1200}, {1000, 0, 1400, 1000}},
               {{0, 0, 2400, 1200}}},
        Layout{
            "Mirrored", 1280, 1024, {{0, 0, 1280, 1024}, {0, 0, 1024, 768}}, {{0, 0, 1280, 1024}}}),
    [](const ::testing::TestParamInfo<Layout>& info) { return std::string(info.param.name); });

}  // namespace
