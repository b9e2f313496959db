// The dialog manager's keyboard, on a form with labels, fields, a check box and buttons: where
// the focus goes, which commands the dialog gets, and how it ends.
#include <gtest/gtest.h>

#include "dialog_fixture.h"
#include "scripted_input.h"
#include "user/controls.h"

namespace {

using dialog_fixture::Command;
using dialog_fixture::Control;
using dialog_fixture::DialogRun;
using Kind = platform::display::InputEvent::Kind;

constexpr int kName = 101;
constexpr int kAge = 103;
constexpr int kRemember = 104;
constexpr int kHelp = 105;
// The result that a test's own last step gives. It differs from IDOK (1), IDCANCEL (2) and kStuck
// (98), so the value of Run tells which way the dialog ended.
constexpr int kStillRunning = 77;

// Name (a label and a field), Age (both disabled), a check box, and OK, Cancel and Help in one
// group.
platform::kernel::DialogTemplate Form() {
  // The order of the items is the tab order, and a label's mnemonic goes to the control that
  // follows the label, so moving an item changes what the cases expect. WS_GROUP opens a group
  // that lasts until the next item with that style: OK opens the one that Cancel and Help belong
  // to, and the check box stands alone in its own.
  return dialog_fixture::Dialog(
      20, 20, 200, 90,
      {Control("static", "&Name:", 100, SS_LEFT | WS_GROUP, 4, 6, 40, 10),
       Control("edit", "", kName, WS_BORDER | WS_TABSTOP, 50, 4, 80, 12),
       Control("static", "&Alter:", 102, SS_LEFT | WS_GROUP | WS_DISABLED, 4, 22, 40, 10),
       Control("edit", "", kAge, WS_BORDER | WS_TABSTOP | WS_DISABLED, 50, 20, 80, 12),
       Control("button", "&Merken", kRemember, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 4, 38, 60,
               10),
       Control("button", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 4, 60, 40, 14),
       Control("button", "Abbrechen", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 50, 60, 50, 14),
       Control("button", "&Hilfe", kHelp, BS_PUSHBUTTON | WS_TABSTOP, 110, 60, 40, 14)});
}

// One key press of a case. With a modifier of 0 it goes through DialogRun::Key, otherwise through
// KeyWith, which holds the modifier for this stroke only.
struct Stroke {
  WORD modifier;  // 0, VK_SHIFT, VK_MENU or VK_CONTROL
  WORD vk;
  unsigned char ch;
};
constexpr Stroke Plain(WORD vk, unsigned char ch = 0) { return {0, vk, ch}; }
constexpr Stroke Alt(WORD vk, unsigned char ch) { return {VK_MENU, vk, ch}; }
constexpr Stroke Shift(WORD vk) { return {VK_SHIFT, vk, 0}; }
constexpr Stroke kTab = Plain(VK_TAB, '\t');

struct KeyCase {
  const char* name;
  std::vector<Stroke> keys;
  int focus;                      // the control with the focus afterwards; 0: the dialog ended
  std::vector<Command> commands;  // the buttons' commands that the dialog got
  int result;                     // what DialogBox returned
};

class DialogKeys : public testing::TestWithParam<KeyCase> {};

// Nothing is pressed while the strokes are being scheduled; they all play inside Run. The last
// step notes the focus and ends the dialog with kStillRunning, so that result comes out only if
// none of the strokes has ended the dialog before.
TEST_P(DialogKeys, MoveTheFocusAndGiveCommands) {
  const KeyCase& c = GetParam();
  DialogRun run(Form());
  for (const Stroke& s : c.keys) {
    if (s.modifier != 0) {
      run.KeyWith(s.modifier, s.vk, s.ch);
    } else {
      run.Key(s.vk, s.ch);
    }
  }
  // No case expects -1, so a focus check fails if the last step has not run.
  int focus = -1;
  run.Then([&] {
    focus = run.FocusId();
    EndDialog(run.dialog(), kStillRunning);
  });
  EXPECT_EQ(run.Run(), c.result);
  // Once a stroke has ended the dialog there is no focus left to compare; result and commands
  // still are.
  if (c.focus != 0) {
    EXPECT_EQ(focus, c.focus);
  }
  EXPECT_EQ(run.Clicks(), c.commands);
}

constexpr WORD kClicked = BN_CLICKED;

// The tab stops that count are Name, the check box, OK, Cancel and Help, as Age is disabled. Five
// Tabs therefore come back to Name, and Shift+Tab from Name lands on Help. Two Tabs reach OK; from
// there Right twice gives Help, and Left once goes round to Help too. After three Tabs Cancel has
// the focus, so Enter clicks it and not the default OK. A bare H clicks Help from the check box,
// but in the name field it is text.
INSTANTIATE_TEST_SUITE_P(
    Form, DialogKeys,
    testing::Values(
        KeyCase{"FirstTabStopHasTheFocus", {}, kName, {}, kStillRunning},
        KeyCase{"TabSkipsTheDisabledField", {kTab}, kRemember, {}, kStillRunning},
        KeyCase{"TabGoesRoundToTheFirst", {kTab, kTab, kTab, kTab, kTab}, kName, {}, kStillRunning},
        KeyCase{"ShiftTabGoesBackRound", {Shift(VK_TAB)}, kHelp, {}, kStillRunning},
        KeyCase{"ArrowsMoveWithinTheGroup",
                {kTab, kTab, Plain(VK_RIGHT), Plain(VK_RIGHT)},
                kHelp,
                {},
                kStillRunning},
        KeyCase{"ArrowsGoRoundTheGroup", {kTab, kTab, Plain(VK_LEFT)}, kHelp, {}, kStillRunning},
        KeyCase{"LabelMnemonicFocusesItsField", {kTab, Alt('N', 'n')}, kName, {}, kStillRunning},
        KeyCase{"DisabledLabelHasNoMnemonic", {kTab, Alt('A', 'a')}, kRemember, {}, kStillRunning},
        KeyCase{"CheckBoxMnemonicFocusesAndClicksIt",
                {Alt('M', 'm')},
                kRemember,
                {{kRemember, kClicked}},
                kStillRunning},
        KeyCase{"ButtonMnemonicClicksItAndLeavesTheFocus",
                {Alt('H', 'h')},
                kName,
                {{kHelp, kClicked}},
                kStillRunning},
        KeyCase{"LetterIsAMnemonicWhereNoFieldTakesIt",
                {kTab, Plain('H', 'h')},
                kRemember,
                {{kHelp, kClicked}},
                kStillRunning},
        KeyCase{"LetterInAFieldIsTyped", {Plain('H', 'h')}, kName, {}, kStillRunning},
        KeyCase{
            "EnterGivesTheDefaultButton", {Plain(VK_RETURN, '\r')}, 0, {{IDOK, kClicked}}, IDOK},
        KeyCase{"EnterGivesTheFocusedButton",
                {kTab, kTab, kTab, Plain(VK_RETURN, '\r')},
                0,
                {{IDCANCEL, kClicked}},
                IDCANCEL},
        KeyCase{"EnterOnHelpStaysInTheDialog",
                {Shift(VK_TAB), Plain(VK_RETURN, '\r')},
                kHelp,
                {{kHelp, kClicked}},
                kStillRunning},
        KeyCase{"EscGivesCancel", {Plain(VK_ESCAPE, 0x1B)}, 0, {{IDCANCEL, kClicked}}, IDCANCEL}),
    [](const testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

// A shift key went down in the dialog and up while the keyboard was elsewhere (in a window
// manager's grab), or was held as the keyboard came: the display says what is held when the
// keyboard comes back, and the next key goes by that.
struct ComingBackCase {
  const char* name;
  WORD downBefore;  // a shift key that went down in the dialog, and never up there; 0: none
  platform::display::KeyState held;  // as the keyboard came back
  Stroke key;
  int focus;  // the control with the focus afterwards; 0: the dialog ended
  std::vector<Command> commands;
  int result;
  std::string typed;  // what the name field holds
};

// GoogleTest finds this overload by the argument's type and prints the case's name instead of the
// bytes of the struct.
void PrintTo(const ComingBackCase& c, std::ostream* out) { *out << c.name; }

class KeyboardComesBack : public testing::TestWithParam<ComingBackCase> {};

TEST_P(KeyboardComesBack, KeysGoByWhatIsHeld) {
  const ComingBackCase& c = GetParam();
  DialogRun run(Form());
  // Both events go in within one step, so no scheduled key can come between them. The key down has
  // no key up to match it; only the KeysHeld event that follows says what is really held. With
  // VK_MENU down and an empty state, the Esc of the next step has to act as plain Esc and not as
  // Alt+Esc.
  run.Then([&] {
    if (c.downBefore != 0)
      run.Display().Inject(scripted_input::KeyEvent(Kind::KeyDown, c.downBefore));
    run.Display().Inject({.kind = Kind::KeysHeld, .keys = c.held});
  });
  if (c.key.modifier != 0) {
    run.KeyWith(c.key.modifier, c.key.vk, c.key.ch);
  } else {
    run.Key(c.key.vk, c.key.ch);
  }
  int focus = -1;
  // Starts empty, and sizeof passes the whole buffer as the limit, terminating zero included: at
  // most 15 characters are read, and the longest text expected is "h".
  char typed[16] = "";
  run.Then([&] {
    focus = run.FocusId();
    GetDlgItemText(run.dialog(), kName, typed, sizeof(typed));
    EndDialog(run.dialog(), kStillRunning);
  });
  EXPECT_EQ(run.Run(), c.result);
  // With 0 the key has ended the dialog, so the last step had no field or focus to read and
  // neither is compared.
  if (c.focus != 0) {
    EXPECT_EQ(focus, c.focus);
    // c.typed is a std::string, so this compares the characters and not two pointers.
    EXPECT_EQ(typed, c.typed);
  }
  EXPECT_EQ(run.Clicks(), c.commands);
}

// The first four cases press a shift key and then report that nothing is held, so the next key
// must work plainly: Esc cancels, H is typed, Tab goes forward from Name to the check box. The
// last two report a held key that never sent a key down. With Alt, H clicks Help and the name
// field stays empty; with Shift, Tab goes from Name back round to Help.
INSTANTIATE_TEST_SUITE_P(Form, KeyboardComesBack,
                         testing::Values(ComingBackCase{"AltLetGoElsewhereEscIsCancel",
                                                        VK_MENU,
                                                        {},
                                                        Plain(VK_ESCAPE, 0x1B),
                                                        0,
                                                        {{IDCANCEL, BN_CLICKED}},
                                                        IDCANCEL,
                                                        ""},
                                         ComingBackCase{"AltLetGoElsewhereLetterIsTyped",
                                                        VK_MENU,
                                                        {},
                                                        Plain('H', 'h'),
                                                        kName,
                                                        {},
                                                        kStillRunning,
                                                        "h"},
                                         ComingBackCase{"CtrlLetGoElsewhereEscIsCancel",
                                                        VK_CONTROL,
                                                        {},
                                                        Plain(VK_ESCAPE, 0x1B),
                                                        0,
                                                        {{IDCANCEL, BN_CLICKED}},
                                                        IDCANCEL,
                                                        ""},
                                         ComingBackCase{"ShiftLetGoElsewhereTabGoesForward",
                                                        VK_SHIFT,
                                                        {},
                                                        kTab,
                                                        kRemember,
                                                        {},
                                                        kStillRunning,
                                                        ""},
                                         ComingBackCase{"AltHeldAsItComesLetterIsAMnemonic",
                                                        0,
                                                        {.alt = true},
                                                        Plain('H', 'h'),
                                                        kName,
                                                        {{kHelp, BN_CLICKED}},
                                                        kStillRunning,
                                                        ""},
                                         ComingBackCase{"ShiftHeldAsItComesTabGoesBack",
                                                        0,
                                                        {.shift = true},
                                                        kTab,
                                                        kHelp,
                                                        {},
                                                        kStillRunning,
                                                        ""}),
                         [](const testing::TestParamInfo<ComingBackCase>& info) {
                           // This becomes part of the test's name, so each case needs a name of
                           // its own made of letters, digits or underscores.
                           return info.param.name;
                         });

// Ctrl+Esc arrives as WM_SYSCOMMAND with SC_TASKLIST. Had the dialog taken the Esc for Cancel, Run
// would give IDCANCEL before the last step could end it, and Clicks would hold a command.
TEST(DialogKeys, CtrlEscIsNotCancel) {
  DialogRun run(Form());
  run.KeyWith(VK_CONTROL, VK_ESCAPE, 0x1B);
  run.Then([&] { EndDialog(run.dialog(), kStillRunning); });
  EXPECT_EQ(run.Run(), kStillRunning);
  EXPECT_EQ(run.sysCommands(), std::vector<WPARAM>{SC_TASKLIST});
  EXPECT_TRUE(run.Clicks().empty());
}

TEST(DialogKeys, SwitchingKeysBecomeSystemCommands) {
  DialogRun run(Form());
  run.KeyWith(VK_MENU, VK_TAB, '\t');
  // KeyWith holds a single modifier, so Shift goes down in a step of its own. It stays down over
  // the next two strokes, until the key up that is injected below.
  run.Then([&] { run.Display().Inject(scripted_input::KeyEvent(Kind::KeyDown, VK_SHIFT)); });
  run.KeyWith(VK_MENU, VK_TAB, '\t');
  run.KeyWith(VK_MENU, VK_ESCAPE, 0x1B);
  run.Then([&] { run.Display().Inject(scripted_input::KeyEvent(Kind::KeyUp, VK_SHIFT)); });
  run.KeyWith(VK_MENU, VK_ESCAPE, 0x1B);
  run.Then([&] { EndDialog(run.dialog(), kStillRunning); });
  EXPECT_EQ(run.Run(), kStillRunning);
  // In the order of the strokes: Alt+Tab, then with Shift held Alt+Tab and Alt+Esc, then Alt+Esc
  // alone. Shift turns the direction for both keys.
  EXPECT_EQ(run.sysCommands(),
            (std::vector<WPARAM>{SC_NEXTWINDOW, SC_PREVWINDOW, SC_PREVWINDOW, SC_NEXTWINDOW}));
  EXPECT_TRUE(run.Clicks().empty()) << "Alt+Esc is not Esc";
}

// Five Tabs lead from Name through the check box, OK, Cancel and Help back to Name. Coming in by
// Tab selects the whole text, which is checked twice: by the selection's bounds, and by the "x"
// that takes the place of "abc".
TEST(DialogKeys, TabIntoAFieldSelectsItsText) {
  DialogRun run(Form());
  run.Type("abc");
  run.Key(VK_TAB, '\t');
  run.Key(VK_TAB, '\t');
  run.Key(VK_TAB, '\t');
  run.Key(VK_TAB, '\t');
  run.Key(VK_TAB, '\t');
  DWORD selection = 0;
  // The field is looked up inside the step, because dialog_ gets its handle only at WM_INITDIALOG.
  // The answer holds the start in the low word and the end in the high word: for "abc", 0 and 3.
  run.Then([&] { selection = SendMessage(run.Item(kName), EM_GETSEL, 0, 0); });
  run.Type("x");
  char text[16] = "";
  run.Then([&] {
    GetDlgItemText(run.dialog(), kName, text, sizeof(text));
    EndDialog(run.dialog(), 0);
  });
  run.Run();
  EXPECT_EQ(selection, static_cast<DWORD>(MAKELONG(0, 3)));
  EXPECT_STREQ(text, "x") << "typing replaces the selection";
}

// A control of a class of its own that answers WM_GETDLGCODE as a push button does: the dialog
// manager knows it by that answer alone and clicks it with BM_CLICK.
int ownButtonClicks = 0;

LRESULT CALLBACK OwnButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_GETDLGCODE:
      // DLGC_UNDEFPUSHBUTTON stands for a push button that is not the default one.
      return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case platform::user::BM_CLICK:
      // The control sends the dialog no WM_COMMAND, so this counter is the only trace of the
      // click.
      ++ownButtonClicks;
      return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

TEST(DialogKeys, MnemonicClicksAnyControlThatAnswersAsAButton) {
  // The counter is global and would otherwise carry over clicks when the test is repeated in one
  // process.
  ownButtonClicks = 0;
  DialogRun run(Form());
  // The control is added while the dialog is being set up, as the template holds none of this
  // class. Its mnemonic L is free, since Form uses N, A, M and H, and HMENU(110) is the child's
  // id. Returning nullopt lets DialogProc go on and answer WM_INITDIALOG with TRUE, so the focus
  // starts on the name field.
  run.OnMessage([](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<BOOL> {
    if (msg == WM_INITDIALOG) {
      WNDCLASS wc{};
      wc.lpfnWndProc = OwnButtonProc;
      wc.lpszClassName = "OwnButton";
      RegisterClass(&wc);
      CreateWindow("OwnButton", "&Los", WS_CHILD | WS_VISIBLE, 160, 60, 40, 20, hwnd, HMENU(110),
                   HINSTANCE(), nullptr);
    }
    return std::nullopt;
  });
  run.KeyWith(VK_MENU, 'L', 'l');
  int focus = -1;
  run.Then([&] {
    focus = run.FocusId();
    EndDialog(run.dialog(), kStillRunning);
  });
  EXPECT_EQ(run.Run(), kStillRunning);
  EXPECT_EQ(ownButtonClicks, 1);
  EXPECT_EQ(focus, kName) << "a push button's mnemonic leaves the focus where it was";
}

}  // namespace
