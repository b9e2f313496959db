// A saver on each monitor of an X screen whose monitors are declared through RandR, as
// `xrandr --setmonitor` declares them: two unequal monitors, with a dead area below the smaller
// one. Each shows its own walk over its own part of the desktop; the input goes to the saver
// under the pointer, and the end of one ends them all.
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

constexpr char kPassword[] = "Geheim";
constexpr int kScreenWidth = 3200;
constexpr int kScreenHeight = 1200;
const std::vector<x11test::XvfbServer::Monitor> kMonitors = {{0, 0, 1920, 1200},
                                                             {1920, 0, 1280, 1024}};

// The part of a screenshot.
Screenshot Part(const Screenshot& shot, const x11test::XvfbServer::Monitor& m) {
  Screenshot part{m.width, m.height, {}};
  for (int y = m.y; y < m.y + m.height; ++y) {
    for (int x = m.x; x < m.x + m.width; ++x) part.pixels.push_back(shot.At(x, y));
  }
  return part;
}

bool Inside(const x11test::TopWindow& w, const x11test::XvfbServer::Monitor& m) {
  return w.x >= m.x && w.y >= m.y && w.x + w.width <= m.x + m.width &&
         w.y + w.height <= m.y + m.height;
}

class MonitorsOnX : public x11test::ProgramOnX, public ::testing::WithParamInterface<bool> {
 protected:
  std::vector<std::string> Screens() const override {
    return {std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24"};
  }
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ProgramOnX::SetUp());
    server().PaintRoot(walktest::Desktop);
    server().DeclareMonitors(kMonitors);
    Protect(GetParam(), kPassword);
  }

  // Waits until every monitor shows its walk on its way, and checks each against the desktop of
  // its own part; the dead area is black.
  void ExpectAWalkOnEachMonitor() {
    Screenshot shot;
    ASSERT_TRUE(PollUntil([&] {
      shot = server().Shoot();
      return std::all_of(kMonitors.begin(), kMonitors.end(), [&](const auto& m) {
        const auto edge = walktest::PictureEdge(Part(shot, m));
        return edge && *edge >= 200 && *edge <= m.width - 60;
      });
    })) << Output(1);
    for (const auto& m : kMonitors) {
      const Screenshot part = Part(shot, m);
      const int edge = *walktest::PictureEdge(part);
      EXPECT_EQ(walktest::WalkProblems(
                    part, edge, [&](int x, int y) { return walktest::Desktop(x + m.x, y + m.y); }),
                "")
          << "on the monitor at " << m.x << "," << m.y;
    }
    EXPECT_EQ(walktest::NonBlack(shot, 1920, 1024, kScreenWidth, kScreenHeight), 0)
        << "the dead area is not black";
  }
};

TEST_P(MonitorsOnX, EachMonitorShowsItsOwnWalkAndAKeyOnOneEndsThemAll) {
  auto saver = Start("/s");
  ASSERT_TRUE(WindowsShown(kSaverClass, 2)) << Output(1);
  for (std::size_t i = 0; i < kMonitors.size(); ++i) {
    const auto shown = Shown(kSaverClass);
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                            [&](const auto& w) {
                              return w.x == kMonitors[i].x && w.y == kMonitors[i].y &&
                                     w.width == kMonitors[i].width &&
                                     w.height == kMonitors[i].height;
                            }))
        << "no saver window over monitor " << i;
  }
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

TEST_P(MonitorsOnX, WithoutMonitorsOneSaverHasTheWholeScreen) {
  server().ForgetMonitors();
  auto saver = Start("/s");
  ASSERT_TRUE(SaverShown()) << Output(1);
  const auto shown = Shown(kSaverClass);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].width, kScreenWidth);
  EXPECT_EQ(shown[0].height, kScreenHeight);
  ASSERT_TRUE(Keys({"x"}));
  if (GetParam()) {
    ASSERT_TRUE(DialogsShown(1)) << "no password dialog";
    ASSERT_TRUE(Type(kPassword));
    ASSERT_TRUE(Keys({"Return"}));
  }
  EXPECT_EQ(Outcome(saver->Wait()), "exit status 0") << Output(1);
}

// Another program's window that comes up between the monitors is put back below the black.
TEST_P(MonitorsOnX, AnotherProgramsWindowBetweenTheMonitorsStaysBelowTheBlack) {
  auto saver = Start("/s");
  ASSERT_TRUE(WindowsShown(kSaverClass, 2)) << Output(1);
  auto other = StartTool("xmessage", {"xmessage", "-geometry", "+2100+1060", "Nebenan"});
  ASSERT_TRUE(WindowsShown("Xmessage", 1));
  EXPECT_TRUE(PollUntil([&] {
    return walktest::NonBlack(server().Shoot(), 1920, 1024, kScreenWidth, kScreenHeight) == 0;
  })) << "another program's window shows between the monitors";
  ASSERT_TRUE(Keys({"x"}));
  if (GetParam()) {
    ASSERT_TRUE(DialogsShown(1)) << "no password dialog";
    ASSERT_TRUE(Type(kPassword));
    ASSERT_TRUE(Keys({"Return"}));
  }
  EXPECT_EQ(Outcome(saver->Wait()), "exit status 0") << Output(1);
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
  ASSERT_TRUE(Keys({"x"}));
  if (GetParam()) {
    ASSERT_TRUE(DialogsShown(1)) << "no password dialog";
    ASSERT_TRUE(Type(kPassword));
    ASSERT_TRUE(Keys({"Return"}));
  }
  EXPECT_EQ(Outcome(saver->Wait()), "exit status 0") << Output(1);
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
    ASSERT_TRUE(Keys({"Escape"}));
    EXPECT_EQ(Outcome(dialog->Wait()), "exit status 1");
  }
  EXPECT_EQ(places[0], places[1]);
}

}  // namespace
