// What ends the saver and what does not, the command line's modes, and one instance at a time.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "case_name.h"
#include "display/headless/headless_display.h"
#include "kernel/instance_lock.h"
#include "scenario.h"
#include "scripted_input.h"
#include "skeleton.h"

namespace {

using platform::display::HeadlessDisplay;
using platform::display::InputEvent;
using scenario::Scenario;
using scripted_input::KeyEvent;
using scripted_input::PointerEvent;

struct CloseCase {
  const char* name;
  // Input, one step every 200 ms of the virtual clock from 500 ms on.
  std::vector<std::function<void(HeadlessDisplay&)>> steps;
  // True when the run must end by itself with 0; false when the saver must still be running at the
  // stop tick, which ends the run with kStopped.
  bool closes;
};

// gtest finds this function by argument-dependent lookup and shows its text for the parameter of a
// failed case.
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class CloseRules : public testing::TestWithParam<CloseCase> {};

// Schedules the steps, then a stop as a backstop, and tells the two outcomes apart by the exit
// status alone. The stop tick is derived from the schedule with 55 ms to a tick: if Next() gives
// 700, the stop comes at tick 700 / 55 + 10 = 22.
TEST_P(CloseRules, EndTheSaverOrNot) {
  Scenario s;
  HeadlessDisplay& d = s.Display();
  scripted_input::Steps steps(d, 200, scripted_input::Steps::Pictures::None);
  // Each step is copied into its closure; the display is held by reference, which works because
  // the scenario outlives the run.
  for (const auto& step : GetParam().steps) steps.Then([&d, step] { step(d); });
  // Long enough after the last step for the close to have happened.
  s.StopAfterTick(static_cast<int>(steps.Next() / 55) + 10);
  EXPECT_EQ(s.Run("/s"), GetParam().closes ? 0 : scenario::kStopped);
}

// The coordinates are captured by value, because the closure goes into the case table and runs
// long after this call has returned.
auto Move(int x, int y) {
  return [x, y](HeadlessDisplay& d) { scripted_input::MoveMouse(d, x, y); };
}
auto Inject(InputEvent e) {
  return [e](HeadlessDisplay& d) { d.Inject(e); };
}
// Sends the message straight to the window, past the display's input queue. The window handle is a
// global read when the step runs; at the time the table is built there is no window yet.
auto SendToSaver(UINT msg, WPARAM wParam) {
  return [msg, wParam](HeadlessDisplay&) { SendMessage(hMainWindow, msg, wParam, 0); };
}

// The movement cases measure |dx| + |dy| from the first recorded position. From 300,300 the point
// 302,301 is 3 away and stays, while 302,302 is 4 away and closes. The sum counts from the start
// and not from the last position: SmallMovesAddUpFromTheStart moves by 2, 1 and 1 and still
// closes.
INSTANTIATE_TEST_SUITE_P(
    Saver, CloseRules,
    testing::Values(
        CloseCase{"FirstMovementNeverCloses", {Move(0, 0)}, false},
        CloseCase{"FarFirstMovementNeverCloses", {Move(600, 400)}, false},
        CloseCase{"DistanceThreeStays", {Move(300, 300), Move(302, 301)}, false},
        CloseCase{"DistanceFourCloses", {Move(300, 300), Move(302, 302)}, true},
        CloseCase{"DistanceCountsXAndYAdded", {Move(300, 300), Move(296, 300)}, true},
        CloseCase{"SmallMovesAddUpFromTheStart",
                  {Move(300, 300), Move(301, 301), Move(302, 301), Move(302, 302)},
                  true},
        CloseCase{"LetterKeyCloses", {Inject(KeyEvent(InputEvent::Kind::KeyDown, 'A'))}, true},
        CloseCase{"ShiftAloneCloses", {Inject(KeyEvent(InputEvent::Kind::KeyDown, 0x10))}, true},
        CloseCase{"CtrlAloneCloses", {Inject(KeyEvent(InputEvent::Kind::KeyDown, 0x11))}, true},
        CloseCase{"AltAloneCloses", {Inject(KeyEvent(InputEvent::Kind::KeyDown, 0x12))}, true},
        CloseCase{"KeyUpAloneStays", {Inject(KeyEvent(InputEvent::Kind::KeyUp, 'A'))}, false},
        CloseCase{"LeftClickCloses",
                  {Inject(PointerEvent(InputEvent::Kind::ButtonDown, 10, 10, 0))},
                  true},
        CloseCase{"RightClickCloses",
                  {Inject(PointerEvent(InputEvent::Kind::ButtonDown, 10, 10, 1))},
                  true},
        CloseCase{"MiddleClickCloses",
                  {Inject(PointerEvent(InputEvent::Kind::ButtonDown, 10, 10, 2))},
                  true},
        CloseCase{"ButtonUpAloneStays",
                  {Inject(PointerEvent(InputEvent::Kind::ButtonUp, 320, 240, 0))},
                  false},
        CloseCase{"DoubleClickMessageStays", {SendToSaver(WM_LBUTTONDBLCLK, 0)}, false},
        CloseCase{"LostActivationFirstRecordsTheStart",
                  {Inject(KeyEvent(InputEvent::Kind::FocusOut, 0)), Move(322, 240)},
                  false},
        CloseCase{"LostActivationNearTheStartStays",
                  {Move(300, 300), Move(301, 301), SendToSaver(WM_ACTIVATE, WA_INACTIVE)},
                  false},
        CloseCase{"LostActivationFarFromTheStartCloses",
                  {Move(300, 300),
                   [](HeadlessDisplay& d) {
                     // An ordinary move to 310,300 would be 10 away from the start and close the
                     // saver by itself. Placing the cursor this way leaves the decision to the
                     // lost focus that follows.
                     d.MoveCursorUnseen(310, 300);
                     d.Inject(KeyEvent(InputEvent::Kind::FocusOut, 0));
                   }},
                  true},
        CloseCase{"ActivationGainedStays",
                  {Move(300, 300), Move(301, 300), SendToSaver(WM_ACTIVATE, WA_ACTIVE)},
                  false},
        CloseCase{
            "ScreenSaveCommandIsSwallowed", {SendToSaver(WM_SYSCOMMAND, SC_SCREENSAVE)}, false},
        CloseCase{"CloseCommandIsSwallowed", {SendToSaver(WM_SYSCOMMAND, SC_CLOSE)}, false},
        CloseCase{"TaskListCommandStays", {SendToSaver(WM_SYSCOMMAND, SC_TASKLIST)}, false}),
    [](const testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

TEST(CloseRules, SwallowedSystemCommandsReturnZero) {
  Scenario s;
  // Both results start at a value other than the expected 0, so that a callback that did not run
  // cannot pass for a swallowed command.
  LRESULT screenSave = -1;
  LRESULT close = -1;
  s.Display().At(500, [&] {
    screenSave = SendMessage(hMainWindow, WM_SYSCOMMAND, SC_SCREENSAVE, 0);
    close = SendMessage(hMainWindow, WM_SYSCOMMAND, SC_CLOSE, 0);
  });
  // With 55 ms to a tick this is about 1100 ms, well after the messages sent at 500 ms.
  s.StopAfterTick(20);
  EXPECT_EQ(s.Run("/s"), scenario::kStopped);
  EXPECT_EQ(screenSave, 0);
  EXPECT_EQ(close, 0);
}

// A click position and the cursor position that must be found after the run.
struct NudgeCase {
  int x, y;
  int expectedX, expectedY;
};

void PrintTo(const NudgeCase& c, std::ostream* os) { *os << "click at " << c.x << "," << c.y; }

class Nudge : public testing::TestWithParam<NudgeCase> {};

// A click moves the cursor off the click point before the saver closes.
TEST_P(Nudge, MovesTheCursorOffTheClickPoint) {
  Scenario s;
  s.Display().At(500, [&] {
    s.Display().Inject(PointerEvent(InputEvent::Kind::ButtonDown, GetParam().x, GetParam().y));
  });
  EXPECT_EQ(s.Run("/s"), 0);
  int x, y;
  // The cursor can still be asked for after the program has ended, because the session and its
  // display last as long as the scenario.
  s.Display().GetCursorPos(x, y);
  EXPECT_EQ(x, GetParam().expectedX);
  EXPECT_EQ(y, GetParam().expectedY);
}

// The cursor goes one pixel right and one up where the 640 x 480 screen has room. At 639,479 there
// is no column to the right, so x goes to 638 instead; at 0,0 there is no row above, so y stays 0.
INSTANTIATE_TEST_SUITE_P(Saver, Nudge,
                         testing::Values(NudgeCase{100, 100, 101, 99},
                                         NudgeCase{639, 479, 638, 478}, NudgeCase{0, 0, 1, 0}),
                         case_name::CaseName());

class ProtectionOff : public testing::TestWithParam<const char*> {};

// The stop at tick 40 only bounds the run: a saver that did not close at the key would end there
// with kStopped and fail the comparison with 0.
TEST_P(ProtectionOff, ClosesAtTheFirstKey) {
  Scenario s;
  s.WriteIni(GetParam());
  s.Display().At(500, [&] { scripted_input::Key(s.Display(), 'A', 'a'); });
  s.StopAfterTick(40);
  EXPECT_EQ(s.Run("/s"), 0);
}

// The last profile writes section and key in lower case and puts spaces round the equals sign, so
// the lookup must cope with both.
INSTANTIATE_TEST_SUITE_P(Profile, ProtectionOff,
                         testing::Values("", "[ScreenSaver.Quarbel]\nPWProtected=0\n",
                                         "[ScreenSaver.Quarbel]\nPWProtected=\n",
                                         "[screensaver.quarbel]\npwprotected = 0\n"),
                         case_name::CaseName());

struct ModeCase {
  const char* commandLine;
  // True for saver mode, false for configuration mode.
  bool saver;
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << '"' << c.commandLine << '"'; }

class CommandLine : public testing::TestWithParam<ModeCase> {};

// Both ways to end are scheduled before the mode is known. In saver mode the stop wins: three
// ticks of 55 ms are over at about 165 ms, long before the key at 500 ms.
TEST_P(CommandLine, SelectsTheMode) {
  Scenario s;
  s.StopAfterTick(3);
  // A configuration dialog waits for the user, who cancels it.
  s.Display().At(500, [&] { scripted_input::Key(s.Display(), VK_ESCAPE, 0x1B); });
  int status = s.Run(GetParam().commandLine);
  if (GetParam().saver) {
    EXPECT_EQ(status, scenario::kStopped) << "the saver runs until it is stopped";
    EXPECT_EQ(s.Display().Windows().size(), 1u);
  } else {
    EXPECT_EQ(status, 1) << "configuration mode ends with 1";
  }
}

// Saver mode needs exactly the letter s in either case, with at most one slash or dash before it.
// Everything else in the table falls to configuration, even "/s" with a space before or after it.
INSTANTIATE_TEST_SUITE_P(Modes, CommandLine,
                         testing::Values(ModeCase{"/s", true}, ModeCase{"-s", true},
                                         ModeCase{"s", true}, ModeCase{"/S", true},
                                         ModeCase{"-S", true}, ModeCase{"S", true},
                                         ModeCase{"/c", false}, ModeCase{"-C", false},
                                         ModeCase{"c", false}, ModeCase{"/s ", false},
                                         ModeCase{" /s", false}, ModeCase{"/c:123", false},
                                         ModeCase{"", false}, ModeCase{"/p 1234", false}),
                         [](const testing::TestParamInfo<ModeCase>& info) {
                           // gtest takes only letters, digits and underscores in a test name and
                           // refuses duplicates. The index keeps apart command lines that become
                           // equal: "/s" gives Case0__s and "-s" gives Case1__s.
                           std::string name;
                           for (const char* p = info.param.commandLine; *p; ++p) {
                             // The cast matters because isalnum is undefined for negative values,
                             // which a plain char can hold.
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           }
                           return "Case" + std::to_string(info.index) + "_" + name;
                         });

// The lock object plays the part of a saver that is already running, so it must stay alive until
// Run has returned. No windows and no ticks show that the program left before it put up anything.
TEST(SecondInstance, SaverModeExitsAtOnceAndShowsNothing) {
  Scenario s;
  platform::kernel::InstanceLock first(platform::kernel::InstanceMode::Saver);
  ASSERT_FALSE(first.AnotherInstanceRunning());
  EXPECT_EQ(s.Run("/s"), 0);
  EXPECT_TRUE(s.Display().Windows().empty());
  EXPECT_EQ(s.Ticks(), 0);
}

// Locks are kept apart by mode: one held for a configuration dialog must not keep the saver from
// starting.
TEST(SecondInstance, SaverModeBesideAConfigurationDialogRuns) {
  Scenario s;
  platform::kernel::InstanceLock dialog(platform::kernel::InstanceMode::Configuration);
  ASSERT_FALSE(dialog.AnotherInstanceRunning());
  s.StopAfterTick(3);
  EXPECT_EQ(s.Run("/s"), scenario::kStopped) << "the saver did not run";
  EXPECT_FALSE(s.Display().Windows().empty());
}

// The counterpart: a saver's lock must not stop the dialog. Status 1 tells this from the 0 with
// which a second saver leaves.
TEST(SecondInstance, ConfigurationModeIsNotAffected) {
  Scenario s;
  s.Display().At(500, [&] { scripted_input::Key(s.Display(), VK_ESCAPE, 0x1B); });
  platform::kernel::InstanceLock first(platform::kernel::InstanceMode::Saver);
  EXPECT_EQ(s.Run("/c"), 1);
}

}  // namespace
