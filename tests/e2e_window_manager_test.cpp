// Configuration mode on an Xvfb of the test's own, with no window manager and under openbox,
// typed with xdotool while the pointer rests on the desktop, so that keys go where the X focus
// is: a new dialog has the focus, the keyboard comes back to the owner whenever a secondary
// window closes, clicks land where the controls are drawn, also after the manager moved the
// dialog, a window manager's close is the dialog's Cancel, and the keyboard and the active window
// follow what the window manager does: keys let go during its grab are up, and a window that it
// activates is the one that the keys reach.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <tuple>

#include "program_on_x.h"
#include "stored_password.h"

namespace {

using test_support::StoredForm;
using x11test::ChildProcess;
using x11test::kDialogClass;
using x11test::Outcome;
using x11test::PollUntil;
using x11test::TopWindow;

constexpr char kHelpClass[] = "QuarbelHelp";

// Where the configuration dialog draws its controls, from the top-left corner of its window.
struct Point {
  int x, y;
};
constexpr Point kOkButton{85, 192};
constexpr Point kCancelButton{237, 192};
constexpr Point kProtectedBox{28, 246};
constexpr Point kSetPasswordButton{222, 246};

// twm knows neither the extended hints nor Motif's: the program's windows go without it.
enum class Manager { kNone, kOpenbox, kTwm };

std::string NameOf(Manager manager) {
  switch (manager) {
    case Manager::kNone:
      return "NoManager";
    case Manager::kOpenbox:
      return "Openbox";
    case Manager::kTwm:
      return "Twm";
  }
  return "";
}

void PrintTo(Manager manager, std::ostream* out) { *out << NameOf(manager); }

// Letters and digits of `name`, for a test's name.
std::string Alphanumeric(const std::string& name) {
  std::string out;
  for (char c : name) {
    if (std::isalnum(static_cast<unsigned char>(c))) out += c;
  }
  return out;
}

class ConfigurationOnX : public x11test::ProgramOnX {
 public:
  // Starts the window manager on the test's server and waits until it is ready for windows.
  void Manage(Manager manager) {
    if (manager == Manager::kOpenbox) ProgramOnX::Manage();
    if (manager == Manager::kTwm) ManageWithTwm();
  }

  // The program's window of the class that is not among `others`.
  std::optional<TopWindow> ShownBesides(const std::string& windowClass,
                                        const std::vector<Window>& others) {
    for (const TopWindow& w : Shown(windowClass)) {
      if (std::find(others.begin(), others.end(), w.id) == others.end()) return w;
    }
    return std::nullopt;
  }

  // Waits until the window has the keyboard focus.
  bool FocusOn(Window window) {
    return PollUntil([&] { return server().Focus() == window; });
  }

  // Clicks the left button at `at` in the window, at the place where the server has it now.
  bool Click(const TopWindow& window, Point at) {
    return Xdotool({"mousemove", std::to_string(window.x + at.x), std::to_string(window.y + at.y),
                    "click", "1"});
  }

  // Moves the window, a frame or the client, with its top-left corner to (x, y): a frame moves
  // at once, a managed client's move is asked of the manager.
  bool MoveWindow(Window window, int x, int y) {
    return Xdotool({"windowmove", std::to_string(window), std::to_string(x), std::to_string(y)});
  }
  Window FrameOf(Window client) { return server().FrameOf(client); }

  // Away from every window: keys then go where the X focus is, not to the window under the
  // pointer.
  bool ParkPointer() { return Xdotool({"mousemove", "0", "0"}); }

  // The cases, written outside the fixture, type and look at windows too.
  using ProgramOnX::Keys;
  using ProgramOnX::Shown;
  using ProgramOnX::Type;
  using ProgramOnX::WindowsShown;
};

// How a secondary window is opened over the change-password dialog or the configuration dialog
// and closed again, leaving the configuration dialog waiting for the keys that follow.
class KeyboardAfter;

struct SecondaryWindow {
  const char* name;
  std::function<void(KeyboardAfter&)> openAndClose;
};

void PrintTo(const SecondaryWindow& w, std::ostream* out) { *out << w.name; }

class KeyboardAfter : public ConfigurationOnX,
                      public ::testing::WithParamInterface<std::tuple<Manager, SecondaryWindow>> {
 public:
  // The change-password dialog, opened from the configuration dialog: Kenn&wortschutz on
  // enables its button. The new dialog has the focus.
  void OpenChangePassword() {
    ASSERT_TRUE(Keys({"alt+w", "alt+k"}));
    ASSERT_TRUE(WindowsShown(kDialogClass, 2)) << "no change-password dialog";
    std::optional<TopWindow> dialog = ShownBesides(kDialogClass, {configuration_});
    ASSERT_TRUE(dialog);
    changePassword_ = dialog->id;
    ASSERT_TRUE(FocusOn(changePassword_)) << "the change-password dialog has not the focus";
    ASSERT_TRUE(ParkPointer());
  }
  // Escape there goes back to the configuration dialog, which has the focus again.
  void CloseChangePassword() {
    ASSERT_TRUE(Keys({"Escape"}));
    ASSERT_TRUE(WindowsShown(kDialogClass, 1))
        << "the keys do not reach the change-password dialog";
    ASSERT_TRUE(FocusOn(configuration_)) << "the configuration dialog has not the focus again";
  }

  Window configuration_ = None;
  Window changePassword_ = None;
};

TEST_P(KeyboardAfter, TheNextKeysReachTheOwner) {
  Manage(std::get<Manager>(GetParam()));
  if (HasFatalFailure()) return;
  auto config = Start("/c");
  ASSERT_TRUE(WindowsShown(kDialogClass, 1));
  configuration_ = Shown(kDialogClass)[0].id;
  ASSERT_TRUE(ParkPointer());
  ASSERT_TRUE(FocusOn(configuration_)) << "the configuration dialog has not the focus";
  std::get<SecondaryWindow>(GetParam()).openAndClose(*this);
  if (HasFatalFailure()) return;

  // Kenn&wortschutz off again, then OK: only keys that reach the configuration dialog write this.
  ASSERT_TRUE(Keys({"alt+w"}));
  ASSERT_TRUE(Keys({"Return"}));
  EXPECT_EQ(Outcome(config->Wait()), "exit status 1");
  EXPECT_NE(Ini().find("PWProtected=0"), std::string::npos) << Ini();
}

std::vector<SecondaryWindow> Cases() {
  std::vector<SecondaryWindow> cases;
  cases.push_back({"the change-password dialog", [](KeyboardAfter& test) {
                     test.OpenChangePassword();
                     test.CloseChangePassword();
                   }});
  cases.push_back({"a message box", [](KeyboardAfter& test) {
                     test.OpenChangePassword();
                     // Two passwords that differ: the box says so; Return closes it, and
                     // Escape must then reach the change-password dialog.
                     ASSERT_TRUE(test.Type("eins"));
                     ASSERT_TRUE(test.Keys({"Tab"}));
                     ASSERT_TRUE(test.Type("zwei"));
                     ASSERT_TRUE(test.Keys({"Return"}));
                     ASSERT_TRUE(test.WindowsShown(kDialogClass, 3)) << "no message box";
                     std::optional<TopWindow> box = test.ShownBesides(
                         kDialogClass, {test.configuration_, test.changePassword_});
                     ASSERT_TRUE(box);
                     ASSERT_TRUE(test.FocusOn(box->id)) << "the message box has not the focus";
                     ASSERT_TRUE(test.ParkPointer());
                     ASSERT_TRUE(test.Keys({"Return"}));
                     ASSERT_TRUE(test.WindowsShown(kDialogClass, 2));
                     ASSERT_TRUE(test.FocusOn(test.changePassword_))
                         << "the change-password dialog has not the focus again";
                     test.CloseChangePassword();
                   }});
  cases.push_back({"the help window", [](KeyboardAfter& test) {
                     test.OpenChangePassword();
                     ASSERT_TRUE(test.Keys({"alt+h"}));
                     ASSERT_TRUE(test.WindowsShown(kHelpClass, 1)) << "no help window";
                     ASSERT_TRUE(test.FocusOn(test.Shown(kHelpClass)[0].id))
                         << "the help window has not the focus";
                     ASSERT_TRUE(test.ParkPointer());
                     ASSERT_TRUE(test.Keys({"Escape"}));
                     ASSERT_TRUE(test.WindowsShown(kHelpClass, 0));
                     ASSERT_TRUE(test.FocusOn(test.changePassword_))
                         << "the change-password dialog has not the focus again";
                     test.CloseChangePassword();
                   }});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Closing, KeyboardAfter,
                         ::testing::Combine(::testing::Values(Manager::kNone, Manager::kOpenbox,
                                                              Manager::kTwm),
                                            ::testing::ValuesIn(Cases())),
                         [](const auto& info) {
                           return NameOf(std::get<Manager>(info.param)) + "_" +
                                  Alphanumeric(std::get<SecondaryWindow>(info.param).name);
                         });

class UnderManager : public ConfigurationOnX, public ::testing::WithParamInterface<Manager> {
 public:
  // The configuration dialog, shown and with the focus.
  std::optional<TopWindow> ShowDialog() {
    Manage(GetParam());
    if (HasFatalFailure()) return std::nullopt;
    config_ = Start("/c");
    EXPECT_TRUE(WindowsShown(kDialogClass, 1));
    if (Shown(kDialogClass).size() != 1) return std::nullopt;
    const TopWindow dialog = Shown(kDialogClass)[0];
    EXPECT_TRUE(ParkPointer());
    EXPECT_TRUE(FocusOn(dialog.id)) << "the configuration dialog has not the focus";
    return dialog;
  }

  std::unique_ptr<ChildProcess> config_;
};

TEST_P(UnderManager, AClickOnCancelEndsTheDialogAndWritesNothing) {
  const std::optional<TopWindow> dialog = ShowDialog();
  ASSERT_TRUE(dialog);
  ASSERT_TRUE(Click(*dialog, kCancelButton));
  EXPECT_EQ(Outcome(config_->Wait()), "exit status 1");
  EXPECT_FALSE(IniWritten()) << Ini();
}

// The manager's close, WM_DELETE_WINDOW, is the dialog's Cancel; so is openbox's Alt+F4, which
// sends it.
TEST_P(UnderManager, TheManagersCloseIsCancel) {
  const std::optional<TopWindow> dialog = ShowDialog();
  ASSERT_TRUE(dialog);
  server().SendDeleteWindow(dialog->id);
  EXPECT_EQ(Outcome(config_->Wait()), "exit status 1");
  EXPECT_FALSE(IniWritten()) << Ini();
}

INSTANTIATE_TEST_SUITE_P(Managers, UnderManager,
                         ::testing::Values(Manager::kNone, Manager::kOpenbox, Manager::kTwm),
                         [](const auto& info) { return NameOf(info.param); });

// twm would put a title bar of its own above the dialog's caption: the dialog goes without it,
// where the program put it, and still takes the keys and the clicks.
TEST_F(ConfigurationOnX, UnderTwmTheDialogHasNoFrameOfTheManagers) {
  auto alone = Start("/c");
  ASSERT_TRUE(WindowsShown(kDialogClass, 1));
  const TopWindow unmanaged = Shown(kDialogClass)[0];
  ASSERT_TRUE(Keys({"Escape"}));
  ASSERT_EQ(Outcome(alone->Wait()), "exit status 1");

  Manage(Manager::kTwm);
  if (HasFatalFailure()) return;
  auto config = Start("/c");
  ASSERT_TRUE(WindowsShown(kDialogClass, 1));
  const TopWindow dialog = Shown(kDialogClass)[0];
  EXPECT_EQ(FrameOf(dialog.id), dialog.id) << "twm put the dialog into a frame";
  EXPECT_EQ(std::make_pair(dialog.x, dialog.y), std::make_pair(unmanaged.x, unmanaged.y));
  ASSERT_TRUE(ParkPointer());
  ASSERT_TRUE(FocusOn(dialog.id)) << "the configuration dialog has not the focus";
  ASSERT_TRUE(Click(dialog, kCancelButton));
  EXPECT_EQ(Outcome(config->Wait()), "exit status 1");
}

TEST_F(ConfigurationOnX, OpenboxsAltF4IsCancel) {
  Manage(Manager::kOpenbox);
  if (HasFatalFailure()) return;
  auto config = Start("/c");
  ASSERT_TRUE(WindowsShown(kDialogClass, 1));
  ASSERT_TRUE(ParkPointer());
  ASSERT_TRUE(FocusOn(Shown(kDialogClass)[0].id)) << "the configuration dialog has not the focus";
  ASSERT_TRUE(Keys({"alt+F4"}));
  EXPECT_EQ(Outcome(config->Wait()), "exit status 1");
  EXPECT_FALSE(IniWritten()) << Ini();
}

// How openbox comes to move the dialog.
struct Move {
  const char* name;
  std::function<bool(ConfigurationOnX&, Window client, int x, int y)> to;
};

void PrintTo(const Move& move, std::ostream* out) { *out << move.name; }

class MovedByOpenbox : public ConfigurationOnX, public ::testing::WithParamInterface<Move> {};

TEST_P(MovedByOpenbox, AClickOnTheCheckBoxWhereItIsNowTogglesIt) {
  Manage(Manager::kOpenbox);
  if (HasFatalFailure()) return;
  auto config = Start("/c");
  ASSERT_TRUE(WindowsShown(kDialogClass, 1));
  const TopWindow before = Shown(kDialogClass)[0];
  ASSERT_TRUE(ParkPointer());
  ASSERT_TRUE(FocusOn(before.id)) << "the configuration dialog has not the focus";
  const int x = before.x + 150;
  const int y = before.y + 90;
  ASSERT_TRUE(GetParam().to(*this, before.id, x, y));
  ASSERT_TRUE(PollUntil([&] {
    const std::vector<TopWindow> shown = Shown(kDialogClass);
    return shown.size() == 1 && shown[0].x == x && shown[0].y == y;
  })) << "the dialog was not moved";

  // Kenn&wortschutz on enables the button that opens the change-password dialog.
  const TopWindow after = Shown(kDialogClass)[0];
  ASSERT_TRUE(Click(after, kProtectedBox));
  ASSERT_TRUE(Click(after, kSetPasswordButton));
  EXPECT_TRUE(WindowsShown(kDialogClass, 2)) << "the check box did not enable its button";
  EXPECT_TRUE(config->Running()) << Outcome(config->Wait());
}

INSTANTIATE_TEST_SUITE_P(
    Moves, MovedByOpenbox,
    ::testing::Values(
        Move{"its frame moved", [](ConfigurationOnX& test, Window client, int x,
                                   int y) { return test.MoveWindow(test.FrameOf(client), x, y); }},
        Move{"the client asking", [](ConfigurationOnX& test, Window client, int x,
                                     int y) { return test.MoveWindow(client, x, y); }}),
    [](const auto& info) { return Alphanumeric(info.param.name); });

// How the keyboard leaves the dialog with the focus while Alt is held, and comes back after Alt
// went up elsewhere: the dialog never sees Alt go up.
struct AltLetGoElsewhere {
  const char* name;
  Manager manager;
  std::function<void(class KeysAfterTheManager&, Window dialog)> awayAndBack;
};

void PrintTo(const AltLetGoElsewhere& way, std::ostream* out) { *out << way.name; }

class KeysAfterTheManager : public ConfigurationOnX,
                            public ::testing::WithParamInterface<AltLetGoElsewhere> {
 public:
  // The windows on the screen now.
  std::set<Window> OnScreen() {
    std::set<Window> ids;
    for (const TopWindow& w : server().MappedWindows()) ids.insert(w.id);
    return ids;
  }
  // Whether the screen shows a window that was not among `before`: the manager's popup or menu.
  bool ShowsMoreThan(const std::set<Window>& before) {
    for (Window id : OnScreen()) {
      if (!before.contains(id)) return true;
    }
    return false;
  }

  // Alt goes down in the dialog, the manager takes the keyboard for `key` and shows a popup or
  // a menu, and Alt goes up while it holds the keyboard.
  void AltWithTheManager(const std::string& key) {
    const std::set<Window> before = OnScreen();
    ASSERT_TRUE(Xdotool({"keydown", "alt"}));
    ASSERT_TRUE(Keys({key}));
    ASSERT_TRUE(PollUntil([&] { return ShowsMoreThan(before); })) << "openbox shows nothing";
    ASSERT_TRUE(Xdotool({"keyup", "alt"}));
  }
  // Openbox's Alt+Tab to the window that had the focus before, and from there back.
  void AltTabAwayAndBack(Window dialog) {
    ASSERT_NO_FATAL_FAILURE(AltWithTheManager("Tab"));
    ASSERT_TRUE(PollUntil([&] { return server().Focus() != dialog; })) << "Alt+Tab went nowhere";
    ASSERT_NO_FATAL_FAILURE(AltWithTheManager("Tab"));
    ASSERT_TRUE(FocusOn(dialog)) << "Alt+Tab did not come back";
  }
  // Openbox's window menu, opened with Alt+Space and closed with Escape.
  void WindowMenu() {
    const std::set<Window> before = OnScreen();
    ASSERT_NO_FATAL_FAILURE(AltWithTheManager("space"));
    ASSERT_TRUE(Keys({"Escape"}));
    ASSERT_TRUE(PollUntil([&] { return !ShowsMoreThan(before); })) << "the menu stays open";
  }
  // Another program takes the focus while Alt is held, Alt goes up there, and the dialog is
  // given the focus back.
  void AnotherProgramMeanwhile(Window dialog) {
    ASSERT_TRUE(Xdotool({"keydown", "alt"}));
    {
      x11test::KeySpy spy(server().name());
      ASSERT_TRUE(spy.Focused());
      ASSERT_TRUE(Xdotool({"keyup", "alt"}));
      ASSERT_TRUE(PollUntil([&] { return spy.Keys() > 0; })) << "Alt did not go up elsewhere";
    }
    ASSERT_TRUE(Xdotool({"windowfocus", "--sync", std::to_string(dialog)}));
    ASSERT_TRUE(FocusOn(dialog));
  }
};

// A password with the letter of the Help button's mnemonic is typed into its fields; Escape is
// the configuration dialog's Cancel.
TEST_P(KeysAfterTheManager, TypeLettersAndEscapeEndsTheDialog) {
  Manage(GetParam().manager);
  if (HasFatalFailure()) return;
  // Another program's window, for Alt+Tab to go to.
  auto other = StartTool("xmessage", {"xmessage", "Nebenan"});
  ASSERT_TRUE(WindowsShown("Xmessage", 1));
  auto config = Start("/c");
  ASSERT_TRUE(WindowsShown(kDialogClass, 1));
  const Window configuration = Shown(kDialogClass)[0].id;
  ASSERT_TRUE(ParkPointer());
  ASSERT_TRUE(Xdotool({"windowfocus", "--sync", std::to_string(configuration)}));
  ASSERT_TRUE(FocusOn(configuration)) << "the configuration dialog has not the focus";
  ASSERT_TRUE(Keys({"alt+w", "alt+k"}));
  ASSERT_TRUE(WindowsShown(kDialogClass, 2)) << "no change-password dialog";
  const std::optional<TopWindow> changePassword = ShownBesides(kDialogClass, {configuration});
  ASSERT_TRUE(changePassword);
  ASSERT_TRUE(FocusOn(changePassword->id)) << "the change-password dialog has not the focus";

  GetParam().awayAndBack(*this, changePassword->id);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Type("Geheim"));
  ASSERT_TRUE(Keys({"Tab"}));
  ASSERT_TRUE(Type("geheim"));
  ASSERT_TRUE(Keys({"Return"}));
  ASSERT_TRUE(WindowsShown(kDialogClass, 1)) << "the password was not typed";
  EXPECT_TRUE(Shown(kHelpClass).empty()) << "a letter was taken for a mnemonic";
  ASSERT_TRUE(FocusOn(configuration));
  EXPECT_EQ(IniValue("Password"), StoredForm("GEHEIM")) << Ini();

  GetParam().awayAndBack(*this, configuration);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Keys({"Escape"}));
  EXPECT_EQ(Outcome(config->Wait()), "exit status 1");
}

INSTANTIATE_TEST_SUITE_P(
    Ways, KeysAfterTheManager,
    ::testing::Values(AltLetGoElsewhere{"Openbox Alt+Tab away and back", Manager::kOpenbox,
                                        [](KeysAfterTheManager& test, Window dialog) {
                                          test.AltTabAwayAndBack(dialog);
                                        }},
                      AltLetGoElsewhere{
                          "Openbox window menu", Manager::kOpenbox,
                          [](KeysAfterTheManager& test, Window) { test.WindowMenu(); }},
                      AltLetGoElsewhere{"Openbox another program meanwhile", Manager::kOpenbox,
                                        [](KeysAfterTheManager& test, Window dialog) {
                                          test.AnotherProgramMeanwhile(dialog);
                                        }},
                      AltLetGoElsewhere{"No manager another program meanwhile", Manager::kNone,
                                        [](KeysAfterTheManager& test, Window dialog) {
                                          test.AnotherProgramMeanwhile(dialog);
                                        }}),
    [](const auto& info) { return Alphanumeric(info.param.name); });

// How the user, or another program, activates a window of the program.
struct Activation {
  const char* name;
  Manager manager;
  std::vector<std::string> argv;  // the window's id follows
};

void PrintTo(const Activation& a, std::ostream* out) { *out << a.name; }

class ActivatedFromOutside : public ConfigurationOnX,
                             public ::testing::WithParamInterface<Activation> {};

// With the help window in front of the change-password dialog, the dialog is activated from
// outside: its caption is drawn active, and Escape then ends it (and with it the help), instead
// of closing the help window.
TEST_P(ActivatedFromOutside, TheActivatedWindowTakesTheKeys) {
  const Activation& activation = GetParam();
  ASSERT_FALSE(x11test::FindTool(activation.argv[0]).empty())
      << activation.argv[0] << " is not installed (Debian package " << activation.argv[0] << ")";
  Manage(activation.manager);
  if (HasFatalFailure()) return;
  auto config = Start("/c");
  ASSERT_TRUE(WindowsShown(kDialogClass, 1));
  const Window configuration = Shown(kDialogClass)[0].id;
  ASSERT_TRUE(ParkPointer());
  ASSERT_TRUE(FocusOn(configuration)) << "the configuration dialog has not the focus";
  ASSERT_TRUE(Keys({"alt+w", "alt+k"}));
  ASSERT_TRUE(WindowsShown(kDialogClass, 2)) << "no change-password dialog";
  const std::optional<TopWindow> changePassword = ShownBesides(kDialogClass, {configuration});
  ASSERT_TRUE(changePassword);
  ASSERT_TRUE(FocusOn(changePassword->id)) << "the change-password dialog has not the focus";
  ASSERT_TRUE(Keys({"alt+h"}));
  ASSERT_TRUE(WindowsShown(kHelpClass, 1)) << "no help window";
  const TopWindow help = Shown(kHelpClass)[0];
  ASSERT_TRUE(FocusOn(help.id)) << "the help window has not the focus";

  std::vector<std::string> argv = activation.argv;
  argv.push_back(std::to_string(changePassword->id));
  ASSERT_TRUE(RunTool(argv));
  ASSERT_TRUE(FocusOn(changePassword->id));
  // The captions: the dialog's drawn active, the help window's inactive.
  constexpr std::uint32_t kActiveCaption = 0x000080;
  const auto captionOf = [&](const TopWindow& w) {
    return server().Shoot().At(w.x + w.width - 8, w.y + 8);
  };
  EXPECT_TRUE(PollUntil([&] {
    return captionOf(*changePassword) == kActiveCaption && captionOf(help) != kActiveCaption;
  })) << "captions: "
      << std::hex << captionOf(*changePassword) << ", " << captionOf(help);

  // The dialog's Cancel quits the help it started.
  ASSERT_TRUE(Keys({"Escape"}));
  ASSERT_TRUE(WindowsShown(kDialogClass, 1)) << "Escape did not end the change-password dialog";
  EXPECT_TRUE(WindowsShown(kHelpClass, 0));
  ASSERT_TRUE(FocusOn(configuration));
  ASSERT_TRUE(Keys({"Escape"}));
  EXPECT_EQ(Outcome(config->Wait()), "exit status 1");
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ActivatedFromOutside,
    ::testing::Values(Activation{"Openbox wmctrl", Manager::kOpenbox, {"wmctrl", "-i", "-a"}},
                      Activation{"Openbox xdotool windowactivate",
                                 Manager::kOpenbox,
                                 {"xdotool", "windowactivate", "--sync"}},
                      Activation{"No manager xdotool windowfocus",
                                 Manager::kNone,
                                 {"xdotool", "windowfocus", "--sync"}}),
    [](const auto& info) { return Alphanumeric(info.param.name); });

}  // namespace
