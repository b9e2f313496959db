// Configuration mode on the headless screen: the configuration dialog's states and what it
// writes, the change-password dialog in both of its modes, its message boxes, the F1 key and
// the help requests, and what bad input gives.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "case_name.h"
#include "dialog_test_support.h"
#include "kernel_test_support.h"
#include "qombix.h"
#include "scenario.h"
#include "scripted_input.h"
#include "stored_password.h"
#include "trakko.h"
#include "user/help/help.h"

namespace {

using dialog_test::DefaultIdOf;
using dialog_test::TextOf;
using platform::display::HeadlessDisplay;
using scenario::Scenario;
using scripted_input::ClickOn;
using scripted_input::Key;
using scripted_input::KeyWith;
using scripted_input::Steps;
using scripted_input::Type;
using test_support::StoredForm;

constexpr char kConfigCaption[] = "Quarbel";
// Texts are compared as single bytes in the Windows code page, where E4 is the a with diaeresis.
constexpr char kChangeCaption[] = "Kennwort\xE4nderung";
constexpr char kBoxCaption[] = "Change Password";
constexpr char kBadOldText[] =
    "The value for Old Password is not correct.\n\nCheck your screen-saver password, and then try "
    "again.";
constexpr char kDifferentText[] =
    "The values for New Password and Retype New Password do not match.\n\nTry again.";
constexpr char kNoHelpText[] =
    "Not enough memory to start Help.\n\nQuit one or more applications to increase available "
    "memory, and then try again.";
// The tests fetch the text control of a message box by this id.
constexpr int kBoxTextId = 0xFFFF;

// A value of the profile file as the program would read it; "<none>" when it is not there.
std::string Stored(const char* section, const char* key) {
  char buffer[256];
  // A bare file name is looked up in the Windows directory, which the scenario has pointed at its
  // temporary one. The default text tells a missing key from a key with an empty value.
  GetPrivateProfileString(section, key, "<none>", buffer, sizeof(buffer), "control.ini");
  return buffer;
}
std::string StoredFlag() { return Stored("ScreenSaver.Quarbel", "PWProtected"); }
std::string StoredPassword() { return Stored("ScreenSaver", "Password"); }

std::string IniWith(const std::string& flag, std::optional<std::string> password = {}) {
  std::string ini = "[ScreenSaver.Quarbel]\r\nPWProtected=" + flag + "\r\n";
  if (password) ini += "[ScreenSaver]\r\nPassword=" + *password + "\r\n";
  return ini;
}

// The fixture's helpers are public, for the tables' input functions.
class ConfigTest : public testing::Test {
 public:
  // The steps need the scenario's display, so s_ has to be declared before steps_; members are
  // built in the order of their declaration.
  ConfigTest() : steps_(s_.Display()) {}

  HeadlessDisplay& Display() { return s_.Display(); }
  // The window lookups search anew at each call and are empty while the window is not open. Call
  // them inside a step, since no dialog exists while the test is still scheduling.
  HWND Config() { return dialog_test::WindowTitled(Display(), kConfigCaption); }
  HWND ChangeDialog() { return dialog_test::WindowTitled(Display(), kChangeCaption); }
  HWND Help() { return dialog_test::WindowOfClass(Display(), platform::user::kHelpWindowClass); }
  HWND ConfigItem(int id) { return GetDlgItem(Config(), id); }
  HWND ChangeItem(int id) { return GetDlgItem(ChangeDialog(), id); }

  // Takes the help file that lies beside the program. Tests that leave this out, or write a file
  // of their own, get the failing help requests. It is to be called once for a scenario, because
  // copy_file fails when the target exists.
  void InstallHelpFile() {
    std::filesystem::copy_file(std::filesystem::path(QUARBEL_BINARY).parent_path() / "control.hlp",
                               s_.WindowsDirectory() / "control.hlp");
  }

  // Steps that open the change-password dialog with a click on its button.
  void OpenChangeDialog() {
    // The check is a step of its own, so that the program can handle the click before it. A failed
    // ASSERT leaves only this closure; the steps after it are still run.
    steps_.Then([this] { ClickOn(Display(), ConfigItem(IDD_SETPASSWORD)); }).Then([this] {
      ASSERT_TRUE(ChangeDialog()) << "the change-password dialog is open";
    });
  }
  // A step that types into a field of the change-password dialog, after a click into it.
  void TypeInto(int id, std::string text) {
    // The text is captured by value because the step runs after TypeInto has returned. Typing
    // waits for the next step, when the click has given the field the focus.
    steps_.Then([this, id] { ClickOn(Display(), ChangeItem(id)); }).Then([this, text] {
      Type(Display(), text);
    });
  }
  // Adds a step and does nothing at once; a key within a running step is sent with Key instead.
  void Press(std::uint16_t vk, unsigned char ch = 0) {
    steps_.Then([this, vk, ch] { Key(Display(), vk, ch); });
  }
  // Takes a function instead of a handle, because the window to be clicked usually does not exist
  // yet when the step is scheduled.
  void Click(std::function<HWND()> window) {
    steps_.Then([this, window] { ClickOn(Display(), window()); });
  }
  // The help window stands over the dialogs; the user drags it down by its caption, out of the
  // way.
  void DragHelpAside() {
    steps_
        .Then([this] {
          ASSERT_TRUE(Help());
          RECT rc;
          GetWindowRect(Help(), &rc);
          // The middle of the window's width, ten pixels below its top edge, lies on the caption.
          // A window from 100 to 500 with its top at 40 is seized at 300,50 and let go at 300,350.
          dragFrom_ = POINT{static_cast<std::int16_t>((rc.left + rc.right) / 2),
                            static_cast<std::int16_t>(rc.top + 10)};
          Inject(platform::display::InputEvent::Kind::ButtonDown, dragFrom_.x, dragFrom_.y);
        })
        .Then([this] {
          // The move must come before the release, as the window follows the mouse only while the
          // button is down.
          Inject(platform::display::InputEvent::Kind::MouseMove, dragFrom_.x, dragFrom_.y + 300);
          Inject(platform::display::InputEvent::Kind::ButtonUp, dragFrom_.x, dragFrom_.y + 300);
        });
  }
  void Inject(platform::display::InputEvent::Kind kind, int x, int y) {
    Display().Inject(scripted_input::PointerEvent(kind, x, y));
  }

  // Ends what is still open with Esc and runs the program in configuration mode.
  int Run() {
    // Three presses are enough for a message box, the change-password dialog and the configuration
    // dialog, closed from the top down. They are added after the test's own steps, so a test must
    // have scheduled everything before it calls Run. The status is 1 however the dialog ends, so
    // the tests look elsewhere for what was saved.
    for (int i = 0; i < 3; ++i) Press(VK_ESCAPE);
    return s_.Run("/c");
  }

  // Declared before steps_, which is built from its display.
  Scenario s_;
  Steps steps_;
  // Written by the first step of DragHelpAside and read by the second.
  POINT dragFrom_{};
};

// ---------------------------------------------------------------------------------------------
// The configuration dialog

struct OpenCase {
  const char* name;
  // None means that no profile file is written at all, which differs from a file without the key.
  std::optional<std::string> ini;
  UINT check;
  bool buttonEnabled;
};

void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

class ConfigOpens : public ConfigTest, public testing::WithParamInterface<OpenCase> {};

TEST_P(ConfigOpens, WithTheStoredFlag) {
  // The profile has to be in place before Run, since the dialog takes its first state from it.
  if (GetParam().ini) s_.WriteIni(*GetParam().ini);
  steps_.Then([this] {
    ASSERT_TRUE(Config());
    EXPECT_EQ(IsDlgButtonChecked(Config(), IDD_PROTECTED), GetParam().check);
    // The API returns an integer in which any nonzero value means true; the comparison turns it
    // into a bool.
    EXPECT_EQ(IsWindowEnabled(ConfigItem(IDD_SETPASSWORD)) != FALSE, GetParam().buttonEnabled);
    EXPECT_EQ(GetFocus(), ConfigItem(IDOK));
    EXPECT_EQ(GetActiveWindow(), Config());
  });
  EXPECT_EQ(Run(), 1);
}

// A value that is not a number counts as 0, so that case expects the same as Off.
INSTANTIATE_TEST_SUITE_P(
    Config, ConfigOpens,
    testing::Values(OpenCase{"NoFile", std::nullopt, 0, false},
                    OpenCase{"NoKey", "[ScreenSaver]\r\nPassword=\r\n", 0, false},
                    OpenCase{"Off", IniWith("0"), 0, false}, OpenCase{"On", IniWith("1"), 1, true},
                    // Any value but 0 shows, and reads back, as checked.
                    OpenCase{"Two", IniWith("2"), 1, true},
                    OpenCase{"Seven", IniWith("7"), 1, true},
                    OpenCase{"NotANumber", IniWith("abc"), 0, false}),
    case_name::CaseName());

struct WriteCase {
  const char* name;
  std::optional<std::string> ini;
  // Functions that add steps to the fixture's schedule. They are called before the run, in the
  // order of the list, and do not touch the dialog themselves.
  std::vector<std::function<void(ConfigTest&)>> input;
  std::optional<std::string> written;  // none: the file stays as it was
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class ConfigWrites : public ConfigTest, public testing::WithParamInterface<WriteCase> {};

// With an expected value only the flag is compared, as the program would read it. Without one the
// whole file must match its former content byte for byte; a missing file reads as empty text both
// times.
TEST_P(ConfigWrites, OnOkOnly) {
  if (GetParam().ini) s_.WriteIni(*GetParam().ini);
  const std::string before = s_.ReadIni();
  for (const auto& input : GetParam().input) input(*this);
  EXPECT_EQ(Run(), 1);
  if (GetParam().written) {
    EXPECT_EQ(StoredFlag(), *GetParam().written);
  } else {
    EXPECT_EQ(s_.ReadIni(), before);
  }
}

// These input functions are free functions so that the tables can list them by name. Their steps
// keep a reference to the fixture, which outlives the run.
void ClickBox(ConfigTest& t) {
  t.steps_.Then([&t] { ClickOn(t.Display(), t.ConfigItem(IDD_PROTECTED)); });
}
void PressKey(ConfigTest& t, std::uint16_t vk) {
  t.steps_.Then([&t, vk] { Key(t.Display(), vk); });
}
void Enter(ConfigTest& t) { PressKey(t, VK_RETURN); }
void Escape(ConfigTest& t) { PressKey(t, VK_ESCAPE); }
void ClickCancel(ConfigTest& t) {
  t.steps_.Then([&t] { ClickOn(t.Display(), t.ConfigItem(IDCANCEL)); });
}
void AltF4(ConfigTest& t) {
  t.steps_.Then([&t] { KeyWith(t.Display(), VK_MENU, VK_F4); });
}
// Alt+Space opens the system menu. The letter S waits for the next step, because it can choose the
// close command only once the menu is open.
void SystemMenuClose(ConfigTest& t) {
  t.steps_.Then([&t] { KeyWith(t.Display(), VK_MENU, VK_SPACE, ' '); }).Then([&t] {
    Key(t.Display(), 'S', 's');
  });
}

// Cases that end in Enter save and those that end in any kind of cancel do not. Two clicks on the
// box take the flag from 0 to 1 and back, so the 0 that is written comes from the box and not from
// a lost click.
INSTANTIATE_TEST_SUITE_P(
    Config, ConfigWrites,
    testing::Values(
        WriteCase{"OkWithoutAFile", std::nullopt, {Enter}, "0"},
        WriteCase{"OkUnchangedOff", IniWith("0"), {Enter}, "0"},
        WriteCase{"OkUnchangedOn", IniWith("1"), {Enter}, "1"},
        WriteCase{"TickedThenOk", std::nullopt, {ClickBox, Enter}, "1"},
        WriteCase{"ClearedThenOk", IniWith("1"), {ClickBox, Enter}, "0"},
        WriteCase{"TickedTwiceThenOk", IniWith("0"), {ClickBox, ClickBox, Enter}, "0"},
        // The box reads back 0 or 1, so OK writes nothing else.
        WriteCase{"TwoIsWrittenAsOne", IniWith("2"), {Enter}, "1"},
        // The flag's lowest bit flips to 3: still on.
        WriteCase{"TwoStaysOnAfterAClick", IniWith("2"), {ClickBox, Enter}, "1"},
        WriteCase{"NotANumberOk", IniWith("abc"), {Enter}, "0"},
        WriteCase{"NotANumberTicked", IniWith("abc"), {ClickBox, Enter}, "1"},
        WriteCase{"CancelAfterAClick", IniWith("1"), {ClickBox, ClickCancel}, std::nullopt},
        WriteCase{"EscapeAfterAClick", IniWith("0"), {ClickBox, Escape}, std::nullopt},
        WriteCase{"EscapeWithoutAFile", std::nullopt, {ClickBox, Escape}, std::nullopt},
        WriteCase{"AltF4AfterAClick", IniWith("0"), {ClickBox, AltF4}, std::nullopt},
        WriteCase{
            "SystemMenuCloseAfterAClick", IniWith("1"), {ClickBox, SystemMenuClose}, std::nullopt}),
    case_name::CaseName());

// The clicks and the checks alternate: each step looks at the result of the click before it and
// then makes the next one. The file is read during the run and after it, since neither the clicks
// nor the final Escape may write.
TEST_F(ConfigTest, TheBoxSwitchesThePasswordButtonAtOnceAndWritesNothing) {
  steps_.Then([this] { ClickOn(Display(), ConfigItem(IDD_PROTECTED)); })
      .Then([this] {
        EXPECT_EQ(IsDlgButtonChecked(Config(), IDD_PROTECTED), 1u);
        EXPECT_TRUE(IsWindowEnabled(ConfigItem(IDD_SETPASSWORD)));
        EXPECT_EQ(s_.ReadIni(), "");
        ClickOn(Display(), ConfigItem(IDD_PROTECTED));
      })
      .Then([this] {
        EXPECT_EQ(IsDlgButtonChecked(Config(), IDD_PROTECTED), 0u);
        EXPECT_FALSE(IsWindowEnabled(ConfigItem(IDD_SETPASSWORD)));
      });
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(s_.ReadIni(), "");
}

TEST_F(ConfigTest, TwoStaysOnAfterAClick) {
  s_.WriteIni(IniWith("2"));
  steps_.Then([this] { ClickOn(Display(), ConfigItem(IDD_PROTECTED)); }).Then([this] {
    // The program runs in the test's process, so its global can be read directly. The click turns
    // 2, binary 10, into 3, binary 11, which is still not 0 and keeps the box checked.
    EXPECT_EQ(bPassword, 3) << "only the flag's lowest bit flips";
    EXPECT_EQ(IsDlgButtonChecked(Config(), IDD_PROTECTED), 1u);
    EXPECT_TRUE(IsWindowEnabled(ConfigItem(IDD_SETPASSWORD)));
  });
  EXPECT_EQ(Run(), 1);
}

// The help file is installed so that a missing file cannot be the reason why no help window
// appears.
TEST_F(ConfigTest, F1InTheConfigurationDialogDoesNothing) {
  InstallHelpFile();
  steps_.Then([this] { Key(Display(), VK_F1); }).Then([this] {
    EXPECT_FALSE(Help());
    EXPECT_EQ(GetActiveWindow(), Config());
  });
  EXPECT_EQ(Run(), 1);
}

// ---------------------------------------------------------------------------------------------
// A profile file that cannot be written: the dialog says so and stays open, nothing is stored.

// A failing write, and how the test runs the program where it fails: the check's result.
struct WriteFailure {
  const char* name;
  // Gets the scenario and the check that runs the program. It may call the check in another
  // process, so only the returned bool can be relied on to reach the test.
  std::function<bool(Scenario&, const std::function<bool()>&)> runWhereItFails;
};

// An ordinary user's read-only control.ini.
bool OnAReadOnlyFile(Scenario& s, const std::function<bool()>& check) {
  // The file must exist by now, so the test writes it first. Permission bits do not hold back
  // root, which is why the check then runs as an ordinary user.
  chmod((s.WindowsDirectory() / "control.ini").c_str(), 0444);
  return kernel_test::AsOrdinaryUser(s.WindowsDirectory().string(), check);
}

// A file size limit stands in for a full disk: the new file cannot be written whole.
bool OnAFullDisk(Scenario&, const std::function<bool()>& check) {
  // The limit is set in a child process, because a lowered hard limit cannot be raised again by an
  // ordinary user and would spoil the tests that follow.
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    // By default this signal kills the process that goes over the limit. When it is ignored, the
    // write fails with an error that the program can report.
    signal(SIGXFSZ, SIG_IGN);
    // The test's profile is padded to more than 8000 bytes, so a rewrite of it passes 4096 bytes
    // and fails partway. Reading the existing file is not limited.
    const rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    // Ends the child without the test runner's exit handlers and without flushing stdio, so the
    // check has to flush its own output. The exit status carries the result.
    _exit(check() ? 0 : 1);
  }
  int status = 0;
  // A child that was killed by a signal counts as a failed check, as does any status other than 0.
  return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// What the user does: the ini the dialog finds, the steps up to the OK that fails, and the
// dialog that must stay open.
struct FailingOk {
  const char* name;
  std::string ini;
  // Leads up to the Enter that fails but does not include it; the test presses that itself.
  std::vector<std::function<void(ConfigTest&)>> input;
  const char* caption;     // of the dialog whose OK fails
  const char* boxCaption;  // of the message box that says so
};

void PrintTo(const WriteFailure& c, std::ostream* os) { *os << c.name; }
void PrintTo(const FailingOk& c, std::ostream* os) { *os << c.name; }

// Each case is a pair from Combine: the way the write fails and the dialog in which it happens.
class WriteFails : public ConfigTest,
                   public testing::WithParamInterface<std::tuple<WriteFailure, FailingOk>> {};

constexpr char kWriteFailedText[] =
    "Cannot write to the file control.ini.\n\nMake sure that the disk is not full and that the "
    "file is not read-only, and then try again.";

TEST_P(WriteFails, AMessageSaysSoAndTheDialogStaysOpen) {
  const auto& [failure, ok] = GetParam();
  // Larger than the full disk takes.
  const std::string ini = ok.ini + ";" + std::string(8000, '-') + "\r\n";
  // The padding starts with a semicolon on a line of its own, which makes it a profile comment, so
  // the values that the dialogs read stay the same.
  s_.WriteIni(ini);
  for (const auto& input : ok.input) input(*this);
  // Shared by the steps below: the first one stores the dialog, the later ones compare the box's
  // owner and the active window with it.
  HWND dialog = 0;
  steps_.Then([&] {
    dialog = GetActiveWindow();
    EXPECT_EQ(TextOf(dialog), ok.caption);
    Key(Display(), VK_RETURN);
  });
  steps_.Then([&] {
    HWND box = GetActiveWindow();
    EXPECT_EQ(TextOf(box), ok.boxCaption);
    EXPECT_EQ(TextOf(GetDlgItem(box, kBoxTextId)), kWriteFailedText);
    // For an owned window such as a message box GetParent gives the owner, so this shows which
    // dialog the box belongs to.
    EXPECT_EQ(GetParent(box), dialog);
    Key(Display(), VK_RETURN);
  });
  steps_.Then([&] {
    EXPECT_EQ(GetActiveWindow(), dialog) << "the dialog is still open";
    EXPECT_TRUE(IsWindowVisible(dialog));
    // Applies to the two password cases; in ConfigurationOk the change-password dialog was not
    // opened and there are no fields to look at.
    if (ChangeDialog()) {
      EXPECT_EQ(TextOf(ChangeItem(IDD_NEWPW)), "neu") << "the fields keep what was typed";
      EXPECT_EQ(TextOf(ChangeItem(IDD_RETYPEPW)), "neu");
    }
  });
  // Escape gives up the change, then closes the configuration dialog.
  EXPECT_TRUE(failure.runWhereItFails(s_, [&] {
    // The program may be running in a child process here, where failed expectations are recorded
    // in that child alone. They are folded into the returned bool, and stdout is flushed because
    // the child may leave without doing so.
    const bool ran = Run() == 1;
    std::fflush(stdout);
    return ran && !HasFailure();
  }));
  // Read after the check has come back: the file must be the old one to the last byte, neither cut
  // short nor half replaced.
  EXPECT_EQ(s_.ReadIni(), ini);
}

// Wraps the fixture's method in the form that the case tables take.
void OpenTheChangeDialog(ConfigTest& t) { t.OpenChangeDialog(); }
// Matches the password that ChangedPassword stores, so the dialog gets past its check of the old
// one and on to the write.
void TypeOldPassword(ConfigTest& t) { t.TypeInto(IDD_OLDPW, "Sesam"); }
void TypeNewPasswords(ConfigTest& t) {
  t.TypeInto(IDD_NEWPW, "neu");
  t.TypeInto(IDD_RETYPEPW, "neu");
}

INSTANTIATE_TEST_SUITE_P(
    Config, WriteFails,
    testing::Combine(
        testing::Values(WriteFailure{"ReadOnlyFile", OnAReadOnlyFile},
                        WriteFailure{"FullDisk", OnAFullDisk}),
        testing::Values(
            FailingOk{"ConfigurationOk", IniWith("0"), {ClickBox}, kConfigCaption, kConfigCaption},
            FailingOk{"FirstPassword",
                      IniWith("1"),
                      {OpenTheChangeDialog, TypeNewPasswords},
                      kChangeCaption,
                      kBoxCaption},
            FailingOk{"ChangedPassword",
                      IniWith("1", StoredForm("Sesam")),
                      {OpenTheChangeDialog, TypeOldPassword, TypeNewPasswords},
                      kChangeCaption,
                      kBoxCaption})),
    [](const testing::TestParamInfo<std::tuple<WriteFailure, FailingOk>>& info) {
      // Gives names such as ReadOnlyFile_FirstPassword; two failures and three dialogs make six
      // tests.
      return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

// ---------------------------------------------------------------------------------------------
// The change-password dialog: first-password mode

TEST_F(ConfigTest, FirstPasswordModeOffersTheNewFieldsAndCancel) {
  // The flag is on, which enables the password button, and no password is stored, which puts the
  // dialog into its first-password mode.
  s_.WriteIni(IniWith("1"));
  OpenChangeDialog();
  steps_.Then([this] {
    for (int id : {IDD_OLDPW, IDD_OLDPW_TEXT, IDOK}) {
      EXPECT_FALSE(IsWindowEnabled(ChangeItem(id))) << id;
    }
    for (int id :
         {IDD_NEWPW, IDD_NEWPW_TEXT, IDD_RETYPEPW, IDD_RETYPEPW_TEXT, IDD_HELP, IDCANCEL}) {
      EXPECT_TRUE(IsWindowEnabled(ChangeItem(id))) << id;
    }
    // While OK is disabled the default button has to be Cancel, or Enter would have no button to
    // act on.
    EXPECT_EQ(DefaultIdOf(ChangeDialog()), IDCANCEL);
    EXPECT_EQ(GetFocus(), ChangeItem(IDD_NEWPW));
    EXPECT_FALSE(IsWindowEnabled(Config())) << "its owner waits";
    // The letter is typed at the end of the step, so that the next one sees what it changed: OK
    // becomes enabled and the default.
    Type(Display(), "a");
  });
  steps_.Then([this] {
    EXPECT_TRUE(IsWindowEnabled(ChangeItem(IDOK)));
    EXPECT_EQ(DefaultIdOf(ChangeDialog()), IDOK);
    // Takes the only letter away again. The next step expects the state at opening, so the buttons
    // follow the text in both directions.
    Key(Display(), VK_BACK, '\b');
  });
  steps_.Then([this] {
    EXPECT_FALSE(IsWindowEnabled(ChangeItem(IDOK)));
    EXPECT_EQ(DefaultIdOf(ChangeDialog()), IDCANCEL);
    // Enter now acts on Cancel.
    Key(Display(), VK_RETURN);
  });
  // Closing the dialog has to enable its owner again and give the focus back, not to the button
  // that opened the dialog but to OK.
  steps_.Then([this] {
    EXPECT_FALSE(ChangeDialog());
    EXPECT_TRUE(IsWindowEnabled(Config()));
    EXPECT_EQ(GetFocus(), ConfigItem(IDOK));
    EXPECT_EQ(DefaultIdOf(Config()), IDOK);
  });
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(StoredPassword(), "<none>");
}

struct FirstPasswordCase {
  const char* name;
  // The two entries may differ in letter case and in length beyond the limit and still count as
  // the same password.
  std::string typed;
  std::string retyped;
  std::string stored;  // plain, before the scramble
};

void PrintTo(const FirstPasswordCase& c, std::ostream* os) { *os << c.name; }

class FirstPassword : public ConfigTest, public testing::WithParamInterface<FirstPasswordCase> {};

TEST_P(FirstPassword, IsStoredScrambled) {
  s_.WriteIni(IniWith("1"));
  OpenChangeDialog();
  TypeInto(IDD_NEWPW, GetParam().typed);
  TypeInto(IDD_RETYPEPW, GetParam().retyped);
  steps_.Then([this] {
    // The limit is checked on the fields before Enter, so text that is too long must be dropped
    // while it is typed and not first when it is stored.
    EXPECT_LE(GetWindowTextLength(ChangeItem(IDD_NEWPW)), 20);
    EXPECT_LE(GetWindowTextLength(ChangeItem(IDD_RETYPEPW)), 20);
    Key(Display(), VK_RETURN);
  });
  steps_.Then([this] {
    EXPECT_FALSE(ChangeDialog());
    EXPECT_EQ(GetFocus(), ConfigItem(IDOK));
  });
  // Cancel in the configuration dialog: the password stays stored, the flag is not written.
  EXPECT_EQ(Run(), 1);
  // The dialog stores the password at its own OK. Run then leaves the configuration dialog with
  // Escape, which must not take it back.
  EXPECT_EQ(StoredPassword(), StoredForm(GetParam().stored));
  EXPECT_EQ(StoredFlag(), "1");
}

// Accented letters are folded as well: E4 and C4 are the small and the capital form of one letter.
// In the last case 25 and 24 typed characters are both cut to 20, and so they match.
INSTANTIATE_TEST_SUITE_P(
    ChangePassword, FirstPassword,
    testing::Values(FirstPasswordCase{"SameText", "Sesam", "Sesam", "Sesam"},
                    FirstPasswordCase{"LetterCaseDoesNotMatter", "Sesam", "sESAM", "Sesam"},
                    FirstPasswordCase{"AccentedLetters", "K\xE4se", "K\xC4SE", "K\xC4SE"},
                    FirstPasswordCase{"TwentyCharactersAtMost", std::string(25, 'q'),
                                      std::string(24, 'Q'), std::string(20, 'Q')}),
    case_name::CaseName());

TEST_F(ConfigTest, DifferentNewPasswordsAreRefused) {
  s_.WriteIni(IniWith("1"));
  OpenChangeDialog();
  TypeInto(IDD_NEWPW, "abc");
  TypeInto(IDD_RETYPEPW, "abd");
  // Set by the first step and used by the later ones to recognise the dialog behind the message
  // box.
  HWND dialog;
  steps_.Then([&] {
    dialog = ChangeDialog();
    Key(Display(), VK_RETURN);
  });
  steps_.Then([&] {
    HWND box = GetActiveWindow();
    EXPECT_EQ(TextOf(box), kBoxCaption);
    EXPECT_EQ(TextOf(GetDlgItem(box, kBoxTextId)), kDifferentText);
    // The box belongs to the change-password dialog and disables it, so the user must answer
    // before trying again.
    EXPECT_EQ(GetParent(box), dialog);
    EXPECT_FALSE(IsWindowEnabled(dialog));
    Key(Display(), VK_RETURN);
  });
  // After the box both fields are empty and the buttons are as they were at opening, with Cancel
  // as the default, because there is no text left for OK to take.
  steps_.Then([&] {
    EXPECT_EQ(GetActiveWindow(), dialog);
    EXPECT_EQ(TextOf(ChangeItem(IDD_NEWPW)), "");
    EXPECT_EQ(TextOf(ChangeItem(IDD_RETYPEPW)), "");
    EXPECT_EQ(GetFocus(), ChangeItem(IDD_NEWPW));
    EXPECT_FALSE(IsWindowEnabled(ChangeItem(IDOK)));
    EXPECT_EQ(DefaultIdOf(dialog), IDCANCEL);
  });
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(StoredPassword(), "<none>");
}

// ---------------------------------------------------------------------------------------------
// The change-password dialog: change mode

class ChangeModeTest : public ConfigTest {
 protected:
  // The base class has already built the scenario, so the profile can be written here, before a
  // test schedules its steps. The stored password is what puts the dialog into change mode.
  ChangeModeTest() { s_.WriteIni(IniWith("1", StoredForm("Sesam"))); }
};

TEST_F(ChangeModeTest, OffersTheOldFieldFirst) {
  OpenChangeDialog();
  // Unlike first-password mode, OK is enabled and the default from the start, although the fields
  // are still empty.
  steps_.Then([this] {
    for (int id : {IDD_NEWPW, IDD_NEWPW_TEXT, IDD_RETYPEPW, IDD_RETYPEPW_TEXT}) {
      EXPECT_FALSE(IsWindowEnabled(ChangeItem(id))) << id;
    }
    for (int id : {IDD_OLDPW, IDD_OLDPW_TEXT, IDOK, IDD_HELP, IDCANCEL}) {
      EXPECT_TRUE(IsWindowEnabled(ChangeItem(id))) << id;
    }
    EXPECT_EQ(DefaultIdOf(ChangeDialog()), IDOK);
    EXPECT_EQ(GetFocus(), ChangeItem(IDD_OLDPW));
    Type(Display(), "x");
  });
  // One character in the old field is enough to open the new fields; whether it is right is not
  // judged until OK. The Backspace then empties the field, and the new fields must close again.
  steps_.Then([this] {
    for (int id : {IDD_NEWPW, IDD_NEWPW_TEXT, IDD_RETYPEPW, IDD_RETYPEPW_TEXT}) {
      EXPECT_TRUE(IsWindowEnabled(ChangeItem(id))) << id;
    }
    Key(Display(), VK_BACK, '\b');
  });
  steps_.Then([this] {
    EXPECT_FALSE(IsWindowEnabled(ChangeItem(IDD_NEWPW)));
    EXPECT_FALSE(IsWindowEnabled(ChangeItem(IDD_RETYPEPW)));
    EXPECT_TRUE(IsWindowEnabled(ChangeItem(IDOK)));
  });
  EXPECT_EQ(Run(), 1);
}

struct ChangeCase {
  const char* name;
  std::string old;
  std::string typed;
  std::string retyped;
  // Null also stands for success: the test then expects the dialog to be gone and looks for no
  // box.
  const char* box;                    // the message's text; none when the dialog ends
  std::optional<std::string> stored;  // plain, before the scramble; none: as it was
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class Change : public ChangeModeTest, public testing::WithParamInterface<ChangeCase> {};

TEST_P(Change, StoresOrRefuses) {
  OpenChangeDialog();
  TypeInto(IDD_OLDPW, GetParam().old);
  // An empty entry adds no steps at all, so the field is left without even a click.
  if (!GetParam().typed.empty()) TypeInto(IDD_NEWPW, GetParam().typed);
  if (!GetParam().retyped.empty()) TypeInto(IDD_RETYPEPW, GetParam().retyped);
  Press(VK_RETURN);
  steps_.Then([this] {
    if (GetParam().box == nullptr) {
      EXPECT_FALSE(ChangeDialog());
      return;
    }
    HWND box = GetActiveWindow();
    EXPECT_EQ(TextOf(box), kBoxCaption);
    EXPECT_EQ(TextOf(GetDlgItem(box, kBoxTextId)), GetParam().box);
  });
  // For a refused change the Escapes in Run close the message box, the change-password dialog and
  // the configuration dialog.
  EXPECT_EQ(Run(), 1);
  // A case without a new password must leave the one that the fixture stored.
  EXPECT_EQ(StoredPassword(), StoredForm(GetParam().stored.value_or("Sesam")));
}

// "Sesa" is the start of the right password, so a comparison that stopped at the shorter text
// would wrongly pass it. In the last case a single filled field counts as two different passwords.
INSTANTIATE_TEST_SUITE_P(
    ChangePassword, Change,
    testing::Values(
        ChangeCase{"NewPassword", "Sesam", "Neu", "Neu", nullptr, "Neu"},
        ChangeCase{"LetterCaseDoesNotMatter", "sESAm", "Neu", "NEU", nullptr, "Neu"},
        ChangeCase{"EmptyNewFieldsClearIt", "SESAM", "", "", nullptr, ""},
        ChangeCase{"WrongOldPassword", "Sesa", "Neu", "Neu", kBadOldText, std::nullopt},
        // The old password is checked before the new ones are compared.
        ChangeCase{"WrongOldAndDifferentNew", "Falsch", "a", "b", kBadOldText, std::nullopt},
        ChangeCase{"DifferentNew", "Sesam", "Neu", "Alt", kDifferentText, std::nullopt},
        ChangeCase{"OnlyOneNewField", "Sesam", "Neu", "", kDifferentText, std::nullopt}),
    case_name::CaseName());

TEST_F(ChangeModeTest, AWrongOldPasswordClearsAllThreeFields) {
  OpenChangeDialog();
  TypeInto(IDD_OLDPW, "Falsch");
  TypeInto(IDD_NEWPW, "Neu");
  TypeInto(IDD_RETYPEPW, "Neu");
  Press(VK_RETURN);
  // The first Enter acts on OK and brings up the message box; this one closes the box, so that the
  // next step sees the dialog again.
  Press(VK_RETURN);
  steps_.Then([this] {
    EXPECT_EQ(GetActiveWindow(), ChangeDialog());
    for (int id : {IDD_OLDPW, IDD_NEWPW, IDD_RETYPEPW}) EXPECT_EQ(TextOf(ChangeItem(id)), "");
    EXPECT_EQ(GetFocus(), ChangeItem(IDD_OLDPW));
    EXPECT_FALSE(IsWindowEnabled(ChangeItem(IDD_NEWPW)));
  });
  EXPECT_EQ(Run(), 1);
}

TEST_F(ChangeModeTest, DifferentNewPasswordsClearOnlyTheNewFields) {
  OpenChangeDialog();
  TypeInto(IDD_OLDPW, "Sesam");
  TypeInto(IDD_NEWPW, "Neu");
  TypeInto(IDD_RETYPEPW, "Alt");
  Press(VK_RETURN);
  Press(VK_RETURN);
  steps_.Then([this] {
    // The right old password need not be typed again: its five characters are still there, and the
    // focus goes to the first new field.
    EXPECT_EQ(GetWindowTextLength(ChangeItem(IDD_OLDPW)), 5);
    EXPECT_EQ(TextOf(ChangeItem(IDD_NEWPW)), "");
    EXPECT_EQ(TextOf(ChangeItem(IDD_RETYPEPW)), "");
    EXPECT_EQ(GetFocus(), ChangeItem(IDD_NEWPW));
    Type(Display(), "Neu");
    // Moves the focus at the end of this step; the text for the second field follows in the next
    // one. The entries "Neu" and "neu" differ in letter case alone and are accepted.
    ClickOn(Display(), ChangeItem(IDD_RETYPEPW));
  });
  steps_.Then([this] { Type(Display(), "neu"); });
  Press(VK_RETURN);
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(StoredPassword(), StoredForm("Neu"));
}

TEST_F(ChangeModeTest, TheOldPasswordIsTheOneReadWhenTheDialogOpened) {
  OpenChangeDialog();
  // Changes the profile behind the open dialog. The old password "Sesam" must still be accepted,
  // which shows that OK compares with the value read at opening and not with the file.
  steps_.Then([] {
    WritePrivateProfileString("ScreenSaver", "Password", StoredForm("Anders").c_str(),
                              "control.ini");
  });
  TypeInto(IDD_OLDPW, "Sesam");
  TypeInto(IDD_NEWPW, "Neu");
  TypeInto(IDD_RETYPEPW, "Neu");
  Press(VK_RETURN);
  steps_.Then([this] { EXPECT_FALSE(ChangeDialog()); });
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(StoredPassword(), StoredForm("Neu"));
}

TEST_F(ConfigTest, AStoredPasswordLongerThanTwentyCountsByItsFirstTwenty) {
  const std::string old(20, 'w');
  // Five characters more than the program can use. If they took part in the comparison, no entry
  // of twenty characters could ever match.
  const std::string stored = StoredForm(old) + "ZZZZZ";
  s_.WriteIni(IniWith("1", stored));
  OpenChangeDialog();
  TypeInto(IDD_OLDPW, old + "wwwww");
  // Of the 25 characters typed the field keeps 20, which are exactly the stored password before
  // the scramble.
  steps_.Then([this] { EXPECT_EQ(GetWindowTextLength(ChangeItem(IDD_OLDPW)), 20); });
  TypeInto(IDD_NEWPW, "Neu");
  TypeInto(IDD_RETYPEPW, "Neu");
  Press(VK_RETURN);
  steps_.Then([this] { EXPECT_FALSE(ChangeDialog()); });
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(StoredPassword(), StoredForm("Neu"));
}

// Thirty characters go into each field and twenty stay. The old password matches only because of
// that cut, and the new one is expected in the stored form of twenty capital letters.
TEST_F(ConfigTest, EveryFieldTakesTwentyCharacters) {
  const std::string old(20, 'o');
  s_.WriteIni(IniWith("1", StoredForm(old)));
  OpenChangeDialog();
  TypeInto(IDD_OLDPW, std::string(30, 'o'));
  TypeInto(IDD_NEWPW, std::string(30, 'n'));
  TypeInto(IDD_RETYPEPW, std::string(30, 'N'));
  steps_.Then([this] {
    for (int id : {IDD_OLDPW, IDD_NEWPW, IDD_RETYPEPW}) {
      EXPECT_EQ(GetWindowTextLength(ChangeItem(id)), 20) << id;
    }
    Key(Display(), VK_RETURN);
  });
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(StoredPassword(), StoredForm(std::string(20, 'N')));
}

// ---------------------------------------------------------------------------------------------
// Help

struct F1Case {
  const char* name;
  int focus;            // the control with the focus
  std::uint16_t shift;  // a shift key held with F1; 0 for none
  bool helps;
};

void PrintTo(const F1Case& c, std::ostream* os) { *os << c.name; }

class F1 : public ChangeModeTest, public testing::WithParamInterface<F1Case> {};

TEST_P(F1, AsksForHelpWhereverTheFocusIs) {
  InstallHelpFile();
  OpenChangeDialog();
  // Text in the old field lets every field take the focus.
  steps_.Then([this] { Type(Display(), "x"); }).Then([this] {
    // Sets the focus by a call, because a click on OK, Help or Cancel would also press the button.
    SetFocus(ChangeItem(GetParam().focus));
  });
  steps_.Then([this] {
    if (GetParam().shift != 0) {
      KeyWith(Display(), GetParam().shift, VK_F1);
    } else {
      Key(Display(), VK_F1);
    }
  });
  steps_.Then([this] {
    // A default-built handle stands for no window, so the comparison gives a bool that can be
    // matched with the case.
    EXPECT_EQ(Help() != HWND(), GetParam().helps);
    EXPECT_TRUE(ChangeDialog()) << "the dialog stays open";
  });
  EXPECT_EQ(Run(), 1);
}

// With Alt held, Windows reports F1 as a system key and not as an ordinary key press, so that case
// expects no help. Shift and Ctrl leave it an ordinary key.
INSTANTIATE_TEST_SUITE_P(Help, F1,
                         testing::Values(F1Case{"InTheOldField", IDD_OLDPW, 0, true},
                                         F1Case{"InTheNewField", IDD_NEWPW, 0, true},
                                         F1Case{"InTheRetypeField", IDD_RETYPEPW, 0, true},
                                         F1Case{"OnOk", IDOK, 0, true},
                                         F1Case{"OnHelp", IDD_HELP, 0, true},
                                         F1Case{"OnCancel", IDCANCEL, 0, true},
                                         F1Case{"WithShift", IDD_NEWPW, VK_SHIFT, true},
                                         F1Case{"WithControl", IDD_NEWPW, VK_CONTROL, true},
                                         F1Case{"WithAltIsASystemKey", IDD_NEWPW, VK_MENU, false}),
                         case_name::CaseName());

TEST_F(ChangeModeTest, TheHelpButtonShowsThePasswordTopic) {
  InstallHelpFile();
  OpenChangeDialog();
  Click([this] { return ChangeItem(IDD_HELP); });
  steps_.Then([this] {
    ASSERT_TRUE(Help());
    // The title comes from the installed help file, so this also shows that the file was opened.
    EXPECT_EQ(TextOf(Help()), "Quarbel-Hilfe");
    EXPECT_EQ(GetActiveWindow(), Help());
  });
  EXPECT_EQ(Run(), 1);
}

struct EndCase {
  const char* name;
  // Both ways out have to close the help window that the dialog opened.
  bool setPassword;  // end with OK after setting one; otherwise with Cancel
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class EndingAfterHelp : public ChangeModeTest, public testing::WithParamInterface<EndCase> {};

TEST_P(EndingAfterHelp, ClosesTheHelpWindow) {
  InstallHelpFile();
  OpenChangeDialog();
  if (GetParam().setPassword) {
    TypeInto(IDD_OLDPW, "Sesam");
    TypeInto(IDD_NEWPW, "Neu");
    TypeInto(IDD_RETYPEPW, "Neu");
  }
  Press(VK_F1);
  // The click below goes to a point on the screen, so the help window must not cover the button.
  DragHelpAside();
  steps_.Then([this] {
    ASSERT_TRUE(Help());
    // The help window has the keyboard; the mouse ends the dialog.
    ClickOn(Display(), ChangeItem(GetParam().setPassword ? IDOK : IDCANCEL));
  });
  steps_.Then([this] {
    EXPECT_FALSE(ChangeDialog());
    EXPECT_FALSE(Help());
    EXPECT_EQ(GetFocus(), ConfigItem(IDOK));
  });
  EXPECT_EQ(Run(), 1);
  // Cancel must leave the old password in place even though help was used in between.
  EXPECT_EQ(StoredPassword(), StoredForm(GetParam().setPassword ? "Neu" : "Sesam"));
}

INSTANTIATE_TEST_SUITE_P(Help, EndingAfterHelp,
                         testing::Values(EndCase{"WithOk", true}, EndCase{"WithCancel", false}),
                         case_name::CaseName());

TEST_F(ChangeModeTest, WithoutAHelpFileAMessageNamesItAndTheDialogGoesOn) {
  OpenChangeDialog();
  Click([this] { return ChangeItem(IDD_HELP); });
  steps_.Then([this] {
    HWND box = GetActiveWindow();
    EXPECT_EQ(TextOf(box), "Help");
    // The message gives the full path in the scenario's own directory, which the test has to build
    // at run time.
    EXPECT_EQ(TextOf(GetDlgItem(box, kBoxTextId)),
              "Cannot find the Help file control.hlp.\n\nCopy it to " +
                  (s_.WindowsDirectory() / "control.hlp").string() + ", and then try again.");
    // The box only informs, so it has an OK button and no Cancel.
    EXPECT_TRUE(GetDlgItem(box, IDOK));
    EXPECT_FALSE(GetDlgItem(box, IDCANCEL));
    EXPECT_FALSE(Help());
    Key(Display(), VK_RETURN);
  });
  steps_.Then([this] {
    EXPECT_EQ(GetActiveWindow(), ChangeDialog()) << "no second box";
    EXPECT_EQ(GetFocus(), ChangeItem(IDD_HELP));
  });
  // The failed request must not harm the dialog: a whole password change still has to work after
  // it.
  TypeInto(IDD_OLDPW, "Sesam");
  TypeInto(IDD_NEWPW, "Neu");
  TypeInto(IDD_RETYPEPW, "Neu");
  Press(VK_RETURN);
  steps_.Then([this] { EXPECT_FALSE(ChangeDialog()); });
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(StoredPassword(), StoredForm("Neu"));
}

TEST_F(ChangeModeTest, AHelpRequestNotTakenSaysSoWithTheStringTablesText) {
  // This file can be opened but has no topic on passwords, so the request fails later than with a
  // missing file and gives another message. The literal is split after the FC because the b that
  // follows is a hexadecimal digit and would be read as part of the escape.
  kernel_test::WriteBytes((s_.WindowsDirectory() / "control.hlp").string(),
                          ":topic 1 Inhalt\nKein Wort \xFC"
                          "ber Kennw\xF6rter.\n");
  OpenChangeDialog();
  Click([this] { return ChangeItem(IDD_HELP); });
  steps_.Then([this] {
    HWND box = GetActiveWindow();
    EXPECT_EQ(TextOf(box), "Quarbel");
    EXPECT_EQ(TextOf(GetDlgItem(box, kBoxTextId)), kNoHelpText);
    const RECT client = dialog_test::ClientOnScreen(box);
    RECT text;
    GetWindowRect(GetDlgItem(box, kBoxTextId), &text);
    // An icon would stand to the left of the text and push it to the right; a margin under 32
    // pixels leaves no room for one.
    EXPECT_LT(text.left - client.left, 32) << "no icon";
    EXPECT_FALSE(Help());
    Key(Display(), VK_RETURN);
  });
  steps_.Then([this] { EXPECT_EQ(GetActiveWindow(), ChangeDialog()); });
  EXPECT_EQ(Run(), 1);
}

TEST_F(ChangeModeTest, AfterAFailedRequestTheDialogLeavesHelpAlone) {
  InstallHelpFile();
  OpenChangeDialog();
  // This first request succeeds and opens the help window; the one that fails comes later, from
  // the Help button.
  Press(VK_F1);
  // Uncovers the buttons, since the two clicks that follow have to reach the dialog.
  DragHelpAside();
  steps_.Then([this] {
    ASSERT_TRUE(Help());
    // The file now has no topic on passwords: the engine does not take the request.
    kernel_test::WriteBytes((s_.WindowsDirectory() / "control.hlp").string(),
                            ":topic 1 Inhalt\nText\n");
    ClickOn(Display(), ChangeItem(IDD_HELP));
  });
  steps_.Then([this] {
    EXPECT_EQ(TextOf(GetDlgItem(GetActiveWindow(), kBoxTextId)), kNoHelpText);
    Key(Display(), VK_RETURN);
  });
  Click([this] { return ChangeItem(IDCANCEL); });
  // Compare EndingAfterHelp, where the dialog takes the help window with it. What decides is the
  // latest request and not whether help was ever opened.
  steps_.Then([this] {
    EXPECT_FALSE(ChangeDialog());
    EXPECT_TRUE(Help()) << "the latest request failed: no HELP_QUIT";
  });
  EXPECT_EQ(Run(), 1);
}

TEST_F(ConfigTest, F1InAMessageBoxIsNoHelpRequest) {
  InstallHelpFile();
  s_.WriteIni(IniWith("1"));
  OpenChangeDialog();
  TypeInto(IDD_NEWPW, "abc");
  TypeInto(IDD_RETYPEPW, "abd");
  Press(VK_RETURN);
  // Kept across steps to show that the same box is still active after F1.
  HWND box;
  steps_.Then([&] {
    box = GetActiveWindow();
    Key(Display(), VK_F1);
  });
  steps_.Then([&] {
    EXPECT_FALSE(Help());
    EXPECT_EQ(GetActiveWindow(), box);
    Key(Display(), VK_RETURN);
  });
  // Looks for the help window a second time, because a request that was merely held back by the
  // box would show up once it has closed.
  steps_.Then([this] {
    EXPECT_FALSE(Help());
    EXPECT_EQ(GetActiveWindow(), ChangeDialog());
  });
  EXPECT_EQ(Run(), 1);
}

}  // namespace
