// The saver with password protection on, on the headless screen: the password-entry dialog over
// the running walk, the wrong-password box, and no way past them but the right password.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "case_name.h"
#include "dialog_test_support.h"
#include "display/headless/headless_display.h"
#include "gdi/screen_dc.h"
#include "password.h"
#include "qombix.h"
#include "scenario.h"
#include "scripted_input.h"
#include "skeleton.h"
#include "stored_password.h"

namespace {

using platform::display::HeadlessDisplay;
using platform::display::InputEvent;
using scenario::Scenario;
using scripted_input::KeyEvent;
using test_support::StoredForm;

// Mixed case on purpose: the letter-case cases type the same word in capitals and in small letters
// against this stored spelling.
constexpr char kPassword[] = "Geheim";
// At 55 ms a tick, 200 ms is a little more than three and a half ticks, so the walk has moved on
// between any two neighbouring steps.
constexpr std::uint32_t kStepMs = 200;

// The saver with protection on and a stored password; steps run one every 200 ms of the clock,
// while the walk's timer ticks.
class Locked {
 public:
  // The profile is written here, before Run() starts the saver, so protection and password are in
  // place when it reads them. Tests that need another password pass it in, and it is put into its
  // stored form first.
  explicit Locked(const std::string& password = kPassword, int width = 640, int height = 480)
      : scenario_(width, height), steps_(scenario_.Display(), kStepMs) {
    scenario_.WriteIni("[ScreenSaver.Quarbel]\r\nPWProtected=1\r\n[ScreenSaver]\r\nPassword=" +
                       StoredForm(password) + "\r\n");
  }

  Scenario& scenario() { return scenario_; }
  HeadlessDisplay& display() { return scenario_.Display(); }

  // Queues the step and returns; nothing happens until Run() drives the clock. A step that
  // captures locals by reference therefore needs them alive until Run() returns, and what it
  // records can be checked only after that.
  void Then(std::function<void()> step) { steps_.Then(std::move(step)); }
  void Key(WORD vk, unsigned char ch = 0) { steps_.Key(vk, ch); }
  void KeyWith(WORD modifier, WORD vk, unsigned char ch = 0) { steps_.KeyWith(modifier, vk, ch); }
  void Type(const std::string& text) { steps_.Type(text); }
  // A key that wakes the saver: the password-entry dialog comes.
  void Wake() { Key('A', 'a'); }
  // Types the text one character after another and confirms with Return. An empty password comes
  // down to Return alone, which is how the quotes test enters nothing.
  void Enter(const std::string& password) {
    Type(password);
    Key(VK_RETURN, '\r');
  }

  // Runs until the saver ends, or stops it some ticks after the last step.
  int Run() {
    // Turns the time of the next free step into ticks and adds ten to spare, which also covers the
    // rounding down: 2200 ms gives 2200 / 55 + 10 = 50. Queue the steps before calling this, since
    // later ones would not count towards the limit. A saver that ends by itself gives its own
    // result, 0 after the right password; one that is stopped gives kStopped.
    scenario_.StopAfterTick(static_cast<int>(steps_.Next() / 55) + 10);
    return scenario_.Run("/s");
  }

 private:
  // Has to stay in front of steps_: members are built in the order of declaration, and steps_ is
  // built on this scenario's display.
  Scenario scenario_;
  scripted_input::Steps steps_;
};

// The program's dialogs on the screen, bottom to top: the password-entry dialog, then the
// wrong-password box; both have the saver's name as caption.
std::vector<HWND> Dialogs(const HeadlessDisplay& d) {
  std::vector<HWND> dialogs;
  for (const auto& w : d.Windows()) {
    // Window handles are 16 bits wide here, so the display's id is cut to a WORD to make one that
    // the window calls accept. Appending keeps the display's order, on which the tests' indices 0
    // and 1 depend.
    if (w.visible && w.title == "Quarbel") dialogs.push_back(HWND(static_cast<WORD>(w.id)));
  }
  return dialogs;
}

// The whole window in screen coordinates, frame and caption included. The copy stays usable after
// the window has gone, which the tests need when they check positions after the run.
RECT WindowRect(HWND hwnd) {
  RECT r;
  GetWindowRect(hwnd, &r);
  return r;
}

COLORREF ColourAt(Locked& locked, int x, int y) {
  // The screen holds red in the high byte and blue in the low one, while a COLORREF has them the
  // other way round. A yellow pixel 0xFFFF00 becomes RGB(255, 255, 0), which as a number is
  // 0x00FFFF.
  std::uint32_t p = locked.scenario().Pixel(x, y);
  return RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
}

// A pixel of a window's client area, client coordinates.
COLORREF ClientColour(Locked& locked, HWND hwnd, int x, int y) {
  const RECT client = dialog_test::ClientOnScreen(hwnd);
  return ColourAt(locked, client.left + x, client.top + y);
}

// Reads row by row, with the right and bottom edges left out as usual for a RECT, so two results
// for the same rectangle compare pixel by pixel. The whole 640 x 480 screen gives 307200 values,
// an empty rectangle none.
std::vector<std::uint32_t> Area(Locked& locked, const RECT& r) {
  std::vector<std::uint32_t> pixels;
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) pixels.push_back(locked.scenario().Pixel(x, y));
  }
  return pixels;
}

TEST(PasswordDialog, FirstInputShowsItCentred) {
  Locked locked;
  locked.Wake();
  std::vector<HWND> dialogs;
  RECT r{};
  HWND focus;
  HWND field;
  COLORREF caption = 0, client = 0, icon = 0;
  // All readings are taken while the dialog is up, because the password entered next closes it. If
  // no dialog came, the step leaves the list empty and the size check after the run reports it.
  locked.Then([&] {
    dialogs = Dialogs(locked.display());
    if (dialogs.empty()) return;
    r = WindowRect(dialogs[0]);
    focus = GetFocus();
    field = GetDlgItem(dialogs[0], IDD_PW);
    caption = ColourAt(locked, r.right - 8, r.top + 8);
    client = ClientColour(locked, dialogs[0], 200, 140);
    icon = ClientColour(locked, GetDlgItem(dialogs[0], IDD_ICON), 6, 16);
  });
  locked.Enter(kPassword);
  EXPECT_EQ(locked.Run(), 0);
  ASSERT_EQ(dialogs.size(), 1u);
  const int width = r.right - r.left;
  const int height = r.bottom - r.top;
  EXPECT_EQ(r.left, 320 - width / 2);
  EXPECT_EQ(r.top, 240 - height / 2);
  // The template's 170 dialog units are quarters of the font's average character width, 6 pixels:
  // 170 * 6 / 4 = 255. The dialog frame comes on top at both sides.
  EXPECT_EQ(width, 170 * 6 / 4 + 2 * GetSystemMetrics(SM_CXDLGFRAME));
  EXPECT_EQ(caption, GetSysColor(COLOR_ACTIVECAPTION));
  EXPECT_EQ(client, GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(icon, RGB(255, 255, 0)) << "the exclamation icon";
  // The field has the focus from the start, so the password can be typed without a click or a Tab
  // first; Enter() depends on that.
  EXPECT_EQ(focus, field);
}

class RightPassword : public testing::TestWithParam<const char*> {};

// Each spelling is compared with the same stored "Geheim". The result 0 is the proof, as a refused
// password would leave the saver running until it is stopped.
TEST_P(RightPassword, InAnyLetterCaseEndsTheSaver) {
  Locked locked;
  locked.Wake();
  locked.Enter(GetParam());
  EXPECT_EQ(locked.Run(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, RightPassword, testing::Values("Geheim", "GEHEIM", "geheim"),
                         case_name::CaseName());

// Goes once round the whole loop: a wrong password brings the box, Return on the box takes both
// windows away, the walk moves on, and the next key opens a new dialog that takes the right
// password.
TEST(PasswordDialog, WrongPasswordShowsTheBoxThenTheSaverGoesOn) {
  Locked locked;
  locked.Wake();
  locked.Enter("falsch");
  std::vector<HWND> withBox;
  RECT box{};
  POINT ownerClient{0, 0};
  COLORREF stop = 0;
  bool boxActive = false;
  locked.Then([&] {
    withBox = Dialogs(locked.display());
    // Leaves the remaining values at their defaults when the box is missing, since index 1 would
    // not exist then.
    if (withBox.size() != 2) return;
    box = WindowRect(withBox[1]);
    const RECT client = dialog_test::ClientOnScreen(withBox[0]);
    ownerClient = {static_cast<std::int16_t>(client.left), static_cast<std::int16_t>(client.top)};
    stop = ClientColour(locked, GetDlgItem(withBox[1], IDD_ICON), 4, 16);
    boxActive = GetActiveWindow() == withBox[1];
  });
  // This Return goes to the box, the active window, and closes the dialog below along with it.
  locked.Key(VK_RETURN, '\r');
  std::vector<HWND> after;
  std::vector<std::uint32_t> first, second;
  const RECT whole{0, 0, 640, 480};
  locked.Then([&] {
    after = Dialogs(locked.display());
    first = Area(locked, whole);
  });
  // The second picture is taken one step, 200 ms, after the first. That is more than three ticks,
  // so a walk that is still running must have changed some pixel.
  locked.Then([&] { second = Area(locked, whole); });
  locked.Wake();
  std::vector<HWND> again;
  locked.Then([&] { again = Dialogs(locked.display()); });
  locked.Enter(kPassword);
  EXPECT_EQ(locked.Run(), 0);
  ASSERT_EQ(withBox.size(), 2u);
  EXPECT_TRUE(boxActive);
  // The box stands at its template place, (69, 31), in its owner's client area.
  const int border = GetSystemMetrics(SM_CXDLGFRAME);
  // Dialog units turned into pixels with rounding: (69 * 6 + 2) / 4 = 104. The template place is
  // that of the box's client area, so the frame is taken off to get the window's left edge.
  EXPECT_EQ(box.left, ownerClient.x + (69 * 6 + 2) / 4 - border);
  // The same for the height, in eighths of a 13-pixel character: (31 * 13 + 4) / 8 = 50. Above the
  // client area lie the frame and the caption, which takes up one pixel less than SM_CYCAPTION.
  EXPECT_EQ(box.top,
            ownerClient.y + (31 * 13 + 4) / 8 - border - (GetSystemMetrics(SM_CYCAPTION) - 1));
  EXPECT_EQ(stop, RGB(255, 0, 0)) << "the stop sign";
  EXPECT_TRUE(after.empty());
  EXPECT_NE(first, second) << "the walk goes on";
  EXPECT_EQ(again.size(), 1u) << "the next input asks again";
}

struct CancelCase {
  const char* name;
  // Called before the run starts, so it can only queue steps; anything that needs the open dialog
  // has to be looked up inside such a step.
  std::function<void(Locked&)> cancel;
};

// GoogleTest finds this function by the argument's type and prints the name in failure messages;
// without it the parameter would appear as raw bytes.
void PrintTo(const CancelCase& c, std::ostream* os) { *os << c.name; }

class Cancel : public testing::TestWithParam<CancelCase> {};

TEST_P(Cancel, GoesBackToTheSaver) {
  Locked locked;
  locked.Wake();
  // Leaves some text in the field, so that a dialog merely hidden and shown again would give
  // itself away by still holding it.
  locked.Type("abc");
  GetParam().cancel(locked);
  std::vector<HWND> after;
  locked.Then([&] { after = Dialogs(locked.display()); });
  locked.Wake();
  std::vector<HWND> again;
  // Starts with something other than the expected empty text, so the check cannot pass if the
  // field was never read.
  char field[32] = "x";
  locked.Then([&] {
    again = Dialogs(locked.display());
    if (!again.empty()) GetDlgItemText(again[0], IDD_PW, field, sizeof(field));
  });
  locked.Enter(kPassword);
  EXPECT_EQ(locked.Run(), 0);
  EXPECT_TRUE(after.empty());
  ASSERT_EQ(again.size(), 1u);
  EXPECT_STREQ(field, "") << "a new dialog, with an empty field";
}

INSTANTIATE_TEST_SUITE_P(
    Dialog, Cancel,
    testing::Values(CancelCase{"Esc", [](Locked& l) { l.Key(VK_ESCAPE, 0x1B); }},
                    CancelCase{"CancelButton",
                               [](Locked& l) {
                                 // The button exists only once the dialog is open, so its place is
                                 // worked out when the step runs. Capturing l by reference is
                                 // fine, as it refers to the test's own Locked, which outlives the
                                 // run.
                                 l.Then([&l] {
                                   HWND cancel = GetDlgItem(Dialogs(l.display())[0], IDCANCEL);
                                   RECT r = WindowRect(cancel);
                                   scripted_input::Click(l.display(), r.left + 10, r.top + 10);
                                 });
                               }},
                    CancelCase{"TabToCancelAndEnter",
                               [](Locked& l) {
                                 // Two Tabs carry the focus from the field to the Cancel button.
                                 // Return then presses that button and not the default one, which
                                 // would have handed in "abc".
                                 l.Key(VK_TAB, '\t');
                                 l.Key(VK_TAB, '\t');
                                 l.Key(VK_RETURN, '\r');
                               }}),
    [](const auto& info) { return info.param.name; });

struct EscapeCase {
  const char* name;
  // Queues its steps like the cancel cases do. The password is typed right after them, so each
  // attempt must leave the dialog with an empty field that has the focus.
  std::function<void(Locked&)> attempt;
};

void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.name; }

class NoWayPast : public testing::TestWithParam<EscapeCase> {};

// Whatever the attempt, the same dialog stays, and only the password ends the saver.
TEST_P(NoWayPast, TheDialog) {
  Locked locked;
  locked.Wake();
  std::vector<HWND> before;
  locked.Then([&] { before = Dialogs(locked.display()); });
  GetParam().attempt(locked);
  std::vector<HWND> after;
  locked.Then([&] { after = Dialogs(locked.display()); });
  locked.Enter(kPassword);
  EXPECT_EQ(locked.Run(), 0);
  ASSERT_EQ(before.size(), 1u);
  // Compares handles and not just the number of windows, so a dialog that was closed and opened
  // anew would fail too.
  EXPECT_EQ(after, before);
}

INSTANTIATE_TEST_SUITE_P(
    Attempts, NoWayPast,
    testing::Values(EscapeCase{"AltF4", [](Locked& l) { l.KeyWith(VK_MENU, VK_F4); }},
                    EscapeCase{"CtrlEsc",
                               [](Locked& l) { l.KeyWith(VK_CONTROL, VK_ESCAPE, 0x1B); }},
                    EscapeCase{"AltTab", [](Locked& l) { l.KeyWith(VK_MENU, VK_TAB, '\t'); }},
                    EscapeCase{"AltEsc", [](Locked& l) { l.KeyWith(VK_MENU, VK_ESCAPE, 0x1B); }},
                    EscapeCase{"GreyedCloseOnTheMenu",
                               [](Locked& l) {
                                 // The menu opens with its first item selected, and Up goes round
                                 // to the last one, the greyed Close. Return on it does nothing,
                                 // and without the Esc at the end the password would go to the
                                 // menu.
                                 l.KeyWith(VK_MENU, VK_SPACE, ' ');
                                 l.Key(VK_UP);
                                 l.Key(VK_RETURN, '\r');
                                 l.Key(VK_ESCAPE,
                                       0x1B);  // closes the menu, which the choice left open
                               }},
                    EscapeCase{"CloseCommand",
                               [](Locked& l) {
                                 l.Then([&l] {
                                   // Posts the command straight to the dialog, without a key or
                                   // the menu, so the greyed item is not what the user's path runs
                                   // into first.
                                   PostMessage(Dialogs(l.display())[0], WM_SYSCOMMAND, SC_CLOSE, 0);
                                 });
                               }},
                    EscapeCase{"ClickOnTheSaver",
                               [](Locked& l) {
                                 // Both points lie outside the dialog, which is centred and spans
                                 // roughly x 190 to 450. Input on the saver's own window must
                                 // neither end it nor open a second dialog.
                                 l.Then([&l] { scripted_input::Click(l.display(), 20, 460); });
                                 l.Then([&l] { scripted_input::MoveMouse(l.display(), 600, 20); });
                               }}),
    [](const auto& info) { return info.param.name; });

// Calls the dialog procedure directly and reads its answer: TRUE means it has dealt with the
// message and no default handling follows, FALSE lets the command through. Alone, the dialog
// swallows a switch to another window; below the box it lets that pass but still holds back Close.
TEST(PasswordDialog, SwitchingCommandsGoThroughOnlyWhileTheBoxIsOpen) {
  Locked locked;
  locked.Wake();
  // This and the two flags below start as the opposite of what is expected, so a step that never
  // ran makes the test fail.
  BOOL alone = FALSE;
  locked.Then([&] {
    alone = DlgGetPassword(Dialogs(locked.display())[0], WM_SYSCOMMAND, SC_NEXTWINDOW, 0);
  });
  locked.Enter("falsch");
  BOOL withBox = TRUE;
  BOOL closeWithBox = FALSE;
  locked.Then([&] {
    HWND dialog = Dialogs(locked.display())[0];
    withBox = DlgGetPassword(dialog, WM_SYSCOMMAND, SC_PREVWINDOW, 0);
    closeWithBox = DlgGetPassword(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
  });
  locked.KeyWith(VK_MENU, VK_TAB, '\t');  // the box swallows it
  std::vector<HWND> stillBox;
  locked.Then([&] { stillBox = Dialogs(locked.display()); });
  locked.Key(VK_RETURN, '\r');
  // The right password is never entered here. Return merely closes the box, and the saver walks on
  // until the tick limit stops it.
  EXPECT_EQ(locked.Run(), scenario::kStopped);
  EXPECT_TRUE(alone);
  EXPECT_FALSE(withBox);
  EXPECT_TRUE(closeWithBox);
  EXPECT_EQ(stillBox.size(), 2u);
}

TEST(PasswordDialog, FieldRefusesThe21stCharacter) {
  const std::string alphabet = "abcdefghijklmnopqrstuvwxyz";
  // The stored password is the first 20 letters, a to t, and all 26 are typed. The saver ends only
  // if u to z were dropped without pushing out any of the letters before them.
  Locked locked(alphabet.substr(0, 20));
  locked.Wake();
  locked.Type(alphabet);
  int length = 0;
  locked.Then(
      [&] { length = GetWindowTextLength(GetDlgItem(Dialogs(locked.display())[0], IDD_PW)); });
  locked.Key(VK_RETURN, '\r');
  EXPECT_EQ(locked.Run(), 0);
  EXPECT_EQ(length, 20);
}

TEST(PasswordDialog, TakesCharactersOfWindowsAnsi) {
  // The bytes are Windows-1252 codes. A hex escape runs on as long as hex digits follow, so the
  // text works in one piece because l, and L further down, are not hex digits.
  const std::string password = "h\xE4\xDFlich\x80";  // "häßlich€"
  Locked locked(password);
  locked.Wake();
  // Only the umlaut changes its code, from 0xE4 to 0xC4; the sharp s and the euro sign have no
  // capitals in this code page and stay the same.
  locked.Enter("H\xC4\xDFLICH\x80");  // in capitals, as a user with Caps Lock types it
  EXPECT_EQ(locked.Run(), 0);
}

// Sets a first password as a user does it in configuration mode, with protection on, and puts
// the profile file that the run leaves at `ini`. The run has a process of its own, so that the
// saver's run after it starts afresh.
bool SetInAConfigurationRun(const std::string& password, const std::filesystem::path& ini) {
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    bool set = false;
    {
      // Lives in a block of its own that closes before _exit(), which runs no destructors;
      // otherwise the scenario would not be cleaned up.
      Scenario config;
      config.WriteIni("[ScreenSaver.Quarbel]\r\nPWProtected=1\r\n");
      HeadlessDisplay& d = config.Display();
      // Looks the dialog up by its caption at each call, because neither window exists yet when
      // the steps are queued.
      const auto item = [&d](int id) {
        return GetDlgItem(dialog_test::WindowTitled(d, "Quarbel"), id);
      };
      const auto field = [&d](int id) {
        return GetDlgItem(dialog_test::WindowTitled(d, "Kennwort\xE4nderung"), id);
      };
      // The Steps object is a temporary that is gone at the end of the statement, while the queued
      // steps run later, during config.Run(). Both fields get the same password, as the second one
      // is there for retyping it.
      scripted_input::Steps(d)
          .Then([&] { scripted_input::ClickOn(d, item(IDD_SETPASSWORD)); })
          .Then([&] { scripted_input::ClickOn(d, field(IDD_NEWPW)); })
          .Type(password)
          .Then([&] { scripted_input::ClickOn(d, field(IDD_RETYPEPW)); })
          .Type(password)
          .Key(VK_RETURN, '\r')   // the change-password dialog's OK
          .Key(VK_RETURN, '\r');  // the configuration dialog's OK
      set = config.Run("/c") == 1;
      // Binary mode keeps the line ends as the run wrote them. The temporary stream is closed at
      // the end of this statement, so the file is complete before the child exits.
      std::ofstream(ini, std::ios::binary) << config.ReadIni();
    }
    // Ends the child at once, so that it neither returns into the test runner nor flushes output
    // buffers copied from the parent.
    _exit(set ? 0 : 1);
  }
  int status = 0;
  // A child that was killed by a signal, or that exited with anything but 0, counts as a failure.
  return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// "! is stored as "", which must not read back as no password at all.
TEST(PasswordDialog, APasswordStoredInQuotesIsAskedForAsSet) {
  Locked locked;
  // Replaces the profile that the constructor wrote, so the saver now expects the password "! and
  // no longer the default one.
  ASSERT_TRUE(SetInAConfigurationRun("\"!", locked.scenario().WindowsDirectory() / "control.ini"));
  char stored[MAX_PASSWORD + 1];
  // Reading a profile value strips one pair of quotes around it. The stored form here is nothing
  // but two quotes, so it has to be written in such a way that both are still there afterwards;
  // else it would read as empty.
  GetPrivateProfileString("ScreenSaver", "Password", "", stored, sizeof(stored), "control.ini");
  EXPECT_EQ(std::string(stored), StoredForm("\"!"));
  EXPECT_EQ(std::string(stored), "\"\"");

  locked.Wake();
  // An empty entry must count as a wrong password, which shows as a second window, the box, in the
  // next step.
  locked.Enter("");
  std::size_t dialogsAfterEmptyEntry = 0;
  locked.Then([&] { dialogsAfterEmptyEntry = Dialogs(locked.display()).size(); });
  locked.Key(VK_RETURN, '\r');
  bool saverRunsOn = false;
  // No dialogs would also be found after the saver had ended, so the main window is checked as
  // well.
  locked.Then([&] { saverRunsOn = Dialogs(locked.display()).empty() && IsWindow(hMainWindow); });
  locked.Wake();
  locked.Enter("\"!");
  EXPECT_EQ(locked.Run(), 0);
  EXPECT_EQ(dialogsAfterEmptyEntry, 2u) << "the wrong-password box over the dialog";
  EXPECT_TRUE(saverRunsOn);
}

TEST(PasswordDialog, ThousandsOfKeysAndAHeldKey) {
  Locked locked;
  locked.Wake();
  locked.Type(std::string(5000, 'x'));
  locked.Then([&] {
    // Plays a key held down: the first event is a fresh press, the 2999 after it are marked as
    // repeats, and a single release follows.
    for (int i = 0; i < 3000; ++i) {
      InputEvent e = KeyEvent(InputEvent::Kind::KeyDown, 'Y', 'y');
      e.repeat = i > 0;
      locked.display().Inject(e);
    }
    locked.display().Inject(KeyEvent(InputEvent::Kind::KeyUp, 'Y'));
  });
  locked.Then([&] {
    HWND field = GetDlgItem(Dialogs(locked.display())[0], IDD_PW);
    // Selects all the text, from 0 to the largest 16-bit position, so the password typed next
    // replaces it. In a field that is already full, its characters would be refused.
    SendMessage(field, EM_SETSEL, 0, MAKELONG(0, 0x7FFF));
  });
  locked.Enter(kPassword);
  EXPECT_EQ(locked.Run(), 0);
}

TEST(PasswordDialog, GdiObjectsComeBackAfterEachDialog) {
  Locked locked;
  std::vector<platform::gdi::ObjectCounts> counts;
  // Queues a reading at this point of the script. All four are taken with no dialog open, the
  // first before any has been shown, so it serves as the measure for the others.
  auto count = [&] { locked.Then([&] { counts.push_back(platform::gdi::LiveObjects()); }); };
  count();
  locked.Wake();
  locked.Key(VK_ESCAPE, 0x1B);
  count();
  locked.Wake();
  locked.Enter("falsch");
  locked.Key(VK_RETURN, '\r');
  count();
  locked.Wake();
  locked.KeyWith(VK_MENU, VK_SPACE, ' ');
  // The first Esc closes the system menu, the second the dialog, so the last round covers the
  // menu's objects too.
  locked.Key(VK_ESCAPE, 0x1B);
  locked.Key(VK_ESCAPE, 0x1B);
  count();
  EXPECT_EQ(locked.Run(), scenario::kStopped);
  ASSERT_EQ(counts.size(), 4u);
  for (const auto& c : counts) EXPECT_EQ(c, counts[0]);
}

// The walk goes on behind the dialog and never paints over it; once the dialog has gone, its
// area is black and the picture fills it in as the walk reaches it.
TEST(PasswordDialog, WalkGoesOnBehindItAndFillsItsPlaceInAfterwards) {
  Locked locked;
  locked.Wake();
  RECT dialog{};
  std::vector<std::uint32_t> dialogBefore, dialogLater;
  bool outsideChanged = false;
  locked.Then([&] {
    dialog = WindowRect(Dialogs(locked.display())[0]);
    dialogBefore = Area(locked, dialog);
  });
  std::uint32_t outside = 0;
  // The point (600, 100) is to the right of the centred dialog, where the picture passes.
  // Comparing it one step later shows that the walk is really running while the dialog's pixels
  // stay the same.
  locked.Then([&] { outside = locked.scenario().Pixel(600, 100); });
  locked.Then([&] {
    dialogLater = Area(locked, dialog);
    outsideChanged = locked.scenario().Pixel(600, 100) != outside;
  });
  locked.Key(VK_ESCAPE, 0x1B);
  int closedAt = 0;
  std::vector<std::uint32_t> black;
  locked.Then([&] {
    // Also serves as the sign for the frame callback that the dialog has gone; 0 means not yet.
    closedAt = locked.scenario().Ticks();
    RECT upper = dialog;
    upper.bottom = 280;  // above the walking man
    black = Area(locked, upper);
  });
  // Later the picture's left edge, 5 pixels further left at each tick, has passed the place.
  bool filledIn = false;
  locked.scenario().EveryFrame([&](int tick) {
    // Picks the one tick at which the picture has passed the dialog's left edge by a few pixels.
    // With the edge at 188, (640 - 188) / 5 + 2 is tick 92, which comes well before the stop at
    // tick 110.
    if (closedAt == 0 || tick != (640 - dialog.left) / 5 + 2) return;
    // For tick 92 this gives 640 - 5 * 93 = 175. The pixel checked, at x 198, must then show
    // column 198 - 175 = 23 of the picture.
    int left = 640 - 5 * (tick + 1);
    filledIn = locked.scenario().Pixel(dialog.left + 10, dialog.top + 10) ==
               scenario::DesktopPixel(dialog.left + 10 - left, dialog.top + 10);
  });
  // Sets the limit by hand, since Locked::Run() would stop ten ticks after the last step, long
  // before the picture gets that far.
  locked.scenario().StopAfterTick(110);
  EXPECT_EQ(locked.scenario().Run("/s"), scenario::kStopped);
  EXPECT_EQ(dialogBefore, dialogLater);
  EXPECT_TRUE(outsideChanged);
  // An empty area would pass the count below with 0 equal to 0, so it is ruled out first.
  ASSERT_FALSE(black.empty());
  EXPECT_EQ(std::count(black.begin(), black.end(), 0u), static_cast<long>(black.size()));
  EXPECT_TRUE(filledIn);
}

}  // namespace
