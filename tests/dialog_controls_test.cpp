// The controls in a dialog: edit fields, buttons, check boxes, static text and icons, and the
// system icons.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "dialog_fixture.h"
#include "gdi/screen_dc.h"
#include "scripted_input.h"
#include "user/controls.h"

namespace {

using dialog_fixture::Command;
using dialog_fixture::Control;
using dialog_fixture::DialogRun;
using Kind = platform::display::InputEvent::Kind;

// The tests reach a control by its id through run.Item and sort the notifications in
// run.commands() by it, so the ids must differ from each other and from IDOK.
constexpr int kField = 101;
constexpr int kSecret = 102;
constexpr int kStars = 103;
constexpr int kBox = 104;
constexpr int kPlainBox = 105;
constexpr int kButton = 106;
constexpr int kLabel = 107;
constexpr int kIcon = 108;
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGrey = RGB(128, 128, 128);

// Order and sizes matter here. kField is the first tab stop, so it has the focus when the dialog
// opens and run.Type reaches it without a click; Tab then leaves it for kSecret. kStars has the
// size and style of kSecret except for ES_PASSWORD, so that their pixels can be compared. kIcon is
// 0 by 0, so whatever size it shows later comes from its icon.
platform::kernel::DialogTemplate Controls() {
  return dialog_fixture::Dialog(
      10, 10, 200, 130,
      {Control("edit", "", kField, WS_BORDER | WS_TABSTOP, 4, 4, 80, 12),
       Control("edit", "", kSecret, WS_BORDER | WS_TABSTOP | ES_PASSWORD, 4, 20, 80, 12),
       Control("edit", "", kStars, WS_BORDER | WS_TABSTOP, 100, 20, 80, 12),
       Control("button", "&Merken", kBox, BS_AUTOCHECKBOX | WS_TABSTOP, 4, 40, 60, 10),
       Control("button", "Fest", kPlainBox, BS_CHECKBOX | WS_TABSTOP, 100, 40, 60, 10),
       Control("button", "Los", kButton, BS_PUSHBUTTON | WS_TABSTOP, 4, 60, 40, 14),
       Control("static", "Bezeichnung", kLabel, SS_LEFT | WS_GROUP, 60, 60, 60, 10),
       Control("static", "", kIcon, SS_ICON, 130, 60, 0, 0),
       Control("button", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 4, 100, 40, 14)});
}

// The buffer holds 399 characters and the closing zero; a longer text comes back cut. That is
// enough for the 223 characters of the Windows ANSI test, but the 30000-character test asks for
// the length instead.
std::string Text(HWND hwnd) {
  char text[400] = "";
  GetWindowText(hwnd, text, sizeof(text));
  return text;
}

// The colours in a window's client area, or in the middle third of it, where a button's text
// stands.
std::set<COLORREF> Colours(const DialogRun& run, HWND hwnd, bool middle = false) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  // Leaves out the button's frame and shaded edges: of a client area of 60 by 30, the part from
  // (20, 10) up to but not including (40, 20) remains. The arguments are worked out before SetRect
  // writes to rc, so reading and writing the same rectangle is fine.
  if (middle) SetRect(&rc, rc.right / 3, rc.bottom / 3, rc.right * 2 / 3, rc.bottom * 2 / 3);
  std::set<COLORREF> colours;
  for (int y = rc.top; y < rc.bottom; ++y) {
    for (int x = rc.left; x < rc.right; ++x) colours.insert(run.ClientPixel(hwnd, x, y));
  }
  return colours;
}

// The pixels row by row, from the top left. The size is not part of the result, so comparing two
// windows this way means something only when their client areas are equally large.
std::vector<COLORREF> Pixels(const DialogRun& run, HWND hwnd) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  std::vector<COLORREF> pixels;
  for (int y = 0; y < rc.bottom; ++y) {
    for (int x = 0; x < rc.right; ++x) pixels.push_back(run.ClientPixel(hwnd, x, y));
  }
  return pixels;
}

// One key press. A modifier of 0 means the key is pressed alone, and ch is 0 for keys that give no
// character, such as the arrows.
struct Stroke {
  WORD modifier;
  WORD vk;
  unsigned char ch;
};

// The keys pressed after "abc" has been typed, and what the field must hold then. The name becomes
// part of the test's name, so it must be unique and made of letters and digits. The selection is
// as EM_GETSEL returns it: start in the low word, end in the high word.
struct EditCase {
  const char* name;
  std::vector<Stroke> keys;
  const char* text;
  DWORD selection;
};

class EditKeys : public testing::TestWithParam<EditCase> {};

// Keys and steps are lined up first and play in that order while run.Run() has the dialog open.
// The last step must read the field before it calls EndDialog, as the window is needed for that;
// the results go to locals that are checked after Run returns.
TEST_P(EditKeys, ChangeTheText) {
  const EditCase& c = GetParam();
  DialogRun run(Controls());
  run.Type("abc");
  for (const Stroke& s : c.keys) {
    if (s.modifier != 0) {
      run.KeyWith(s.modifier, s.vk, s.ch);
    } else {
      run.Key(s.vk, s.ch);
    }
  }
  std::string text;
  DWORD selection = 0;
  run.Then([&] {
    text = Text(run.Item(kField));
    selection = static_cast<DWORD>(SendMessage(run.Item(kField), EM_GETSEL, 0, 0));
    EndDialog(run.dialog(), 0);
  });
  run.Run();
  EXPECT_EQ(text, c.text);
  EXPECT_EQ(selection, c.selection);
}

constexpr Stroke kHome{0, VK_HOME, 0};
constexpr Stroke kEnd{0, VK_END, 0};
constexpr Stroke kLeft{0, VK_LEFT, 0};
constexpr Stroke kRight{0, VK_RIGHT, 0};
constexpr Stroke kDelete{0, VK_DELETE, 0};
constexpr Stroke kBack{0, VK_BACK, 0x08};
// A caret without a selection: both ends are the same, so At(3) is 0x00030003.
constexpr DWORD At(WORD caret) { return static_cast<DWORD>(MAKELONG(caret, caret)); }

// The caret starts at 3, behind "abc". In LeftThenBackspace it goes to 1, and the backspace takes
// the "a" before it, leaving "bc" and caret 0. In TypingReplacesTheSelection, Shift+Home selects 0
// to 3, and the "x" takes the place of all three letters, with the caret at 1 behind it.
INSTANTIATE_TEST_SUITE_P(
    Field, EditKeys,
    testing::Values(
        EditCase{"Typed", {}, "abc", At(3)},
        EditCase{"HomeThenDelete", {kHome, kDelete}, "bc", At(0)},
        EditCase{"BackspaceAtTheEnd", {kBack}, "ab", At(2)},
        EditCase{"LeftThenBackspace", {kLeft, kLeft, kBack}, "bc", At(0)},
        EditCase{"BackspaceAtTheStartDoesNothing", {kHome, kBack}, "abc", At(0)},
        EditCase{"DeleteAtTheEndDoesNothing", {kEnd, kDelete}, "abc", At(3)},
        EditCase{"RightStopsAtTheEnd", {kRight, {0, 'D', 'd'}}, "abcd", At(4)},
        EditCase{"TypedInTheMiddle", {kLeft, {0, 'X', 'x'}}, "abxc", At(3)},
        EditCase{"ShiftExtendsTheSelection",
                 {kHome, {VK_SHIFT, VK_RIGHT, 0}, {VK_SHIFT, VK_RIGHT, 0}},
                 "abc",
                 static_cast<DWORD>(MAKELONG(0, 2))},
        EditCase{"TypingReplacesTheSelection", {{VK_SHIFT, VK_HOME, 0}, {0, 'X', 'x'}}, "x", At(1)},
        EditCase{
            "DeleteRemovesTheSelection", {kHome, {VK_SHIFT, VK_RIGHT, 0}, kDelete}, "bc", At(0)}),
    [](const testing::TestParamInfo<EditCase>& info) { return info.param.name; });

// With a limit of 5, "abcde" fits, and "f" and "g" are each refused with an EN_MAXTEXT and no
// EN_CHANGE. The backspace makes room by leaving "abcd", so the "z" is accepted again.
TEST(Edit, LimitRefusesMoreWithMaxText) {
  DialogRun run(Controls());
  run.Then([&] { SendMessage(run.Item(kField), EM_LIMITTEXT, 5, 0); });
  run.Type("abcdefg");
  run.Key(VK_BACK, 0x08);
  run.Type("z");
  std::string text;
  run.Then([&] {
    text = Text(run.Item(kField));
    EndDialog(run.dialog(), 0);
  });
  run.Run();
  EXPECT_EQ(text, "abcdz");
  int maxText = 0;
  int changes = 0;
  for (const Command& c : run.commands()) {
    // Each comparison adds 1 or 0. The id is checked as well as the code, because run.commands()
    // holds what other controls send too.
    maxText += c.id == kField && c.code == EN_MAXTEXT;
    changes += c.id == kField && c.code == EN_CHANGE;
  }
  EXPECT_EQ(maxText, 2);
  EXPECT_EQ(changes, 7) << "five letters, a backspace and one more letter";
}

TEST(Edit, DefaultLimitIs30000) {
  DialogRun run(Controls());
  // One below the limit: the "b" typed next makes it 30000, and the "c" is refused with the single
  // EN_MAXTEXT.
  run.Then([&] { SetWindowText(run.Item(kField), std::string(29999, 'a').c_str()); });
  run.Key(VK_END);
  run.Type("bc");
  int length = 0;
  run.Then([&] {
    length = GetWindowTextLength(run.Item(kField));
    EndDialog(run.dialog(), 0);
  });
  run.Run();
  EXPECT_EQ(length, 30000);
  EXPECT_EQ(std::count(run.commands().begin(), run.commands().end(), Command{kField, EN_MAXTEXT}),
            1);
}

// The expected order, step by step: opening the dialog gives the focus, the "a" brings EN_UPDATE
// before EN_CHANGE, and Tab takes the focus away. Setting the text from the program then brings
// the same pair again, though the field no longer has the focus.
TEST(Edit, NotifiesTheParent) {
  DialogRun run(Controls());
  run.Type("a");
  run.Key(VK_TAB, '\t');
  run.Then([&] { SetDlgItemText(run.dialog(), kField, "neu"); });
  run.Then([&] { EndDialog(run.dialog(), 0); });
  run.Run();
  std::vector<WORD> codes;
  for (const Command& c : run.commands()) {
    if (c.id == kField) codes.push_back(c.code);
  }
  EXPECT_EQ(codes, (std::vector<WORD>{EN_SETFOCUS, EN_UPDATE, EN_CHANGE, EN_KILLFOCUS, EN_UPDATE,
                                      EN_CHANGE}));
}

TEST(Edit, TakesEveryCharacterOfWindowsAnsiButControlCharacters) {
  DialogRun run(Controls());
  std::string typed;
  std::string expected;
  for (int c = 1; c < 256; ++c) {
    // A backspace would delete the character typed before it and so spoil the comparison; it has
    // its own cases in EditKeys.
    if (c == VK_BACK) continue;
    typed.push_back(static_cast<char>(c));
    if (c >= 0x20 && c != 0x7F) expected.push_back(static_cast<char>(c));
  }
  run.Then([&] {
    // The key code is 0, so that 9, 13 and 27 arrive as mere characters and not as the Tab, Enter
    // and Escape keys, which a dialog acts on itself. The unsigned type keeps the codes from 128
    // up from turning negative.
    for (unsigned char c : typed) scripted_input::Key(run.Display(), 0, c);
  });
  std::string text;
  run.Then([&] {
    text = Text(run.Item(kField));
    EndDialog(run.dialog(), 0);
  });
  run.Run();
  EXPECT_EQ(text, expected);
}

TEST(Edit, PasswordShowsAsterisksAndGivesTheText) {
  DialogRun run(Controls());
  // "WiW" mixes wide and narrow letters, so a field that spaced its asterisks by the hidden
  // letters would not match the three plain ones. The pixels are read in a later step, after the
  // fields had a turn to repaint. The focus stays in kField, so neither picture has a caret.
  run.Then([&] {
    SetDlgItemText(run.dialog(), kSecret, "WiW");
    SetDlgItemText(run.dialog(), kStars, "***");
  });
  std::vector<COLORREF> secret;
  std::vector<COLORREF> stars;
  std::string text;
  run.Then([&] {
    secret = Pixels(run, run.Item(kSecret));
    stars = Pixels(run, run.Item(kStars));
    text = Text(run.Item(kSecret));
    EndDialog(run.dialog(), 0);
  });
  run.Run();
  EXPECT_EQ(text, "WiW");
  EXPECT_EQ(secret, stars);
}

TEST(Edit, CaretShowsWhereTypingGoes) {
  DialogRun run(Controls());
  // The caret is a black column of the text's height; without the focus there is none.
  auto caretColumns = [&](int id) {
    HWND field = run.Item(id);
    RECT rc;
    GetClientRect(field, &rc);
    std::vector<int> columns;
    for (int x = 0; x < rc.right; ++x) {
      int black = 0;
      for (int y = 0; y < rc.bottom; ++y) black += run.ClientPixel(field, x, y) == kBlack;
      // Both fields are empty here, so no letter can make up such a column; a column with 13 or
      // more black pixels counts as the caret.
      if (black >= 13) columns.push_back(x);
    }
    return columns;
  };
  std::vector<int> focused;
  std::vector<int> unfocused;
  run.Then([&] {
    focused = caretColumns(kField);
    unfocused = caretColumns(kStars);
    EndDialog(run.dialog(), 0);
  });
  run.Run();
  EXPECT_EQ(focused.size(), 1u);
  EXPECT_TRUE(unfocused.empty());
}

// The check box's X runs through the middle of its 13-pixel box, which stands at the left,
// in the middle of the control's height.
bool ShowsChecked(const DialogRun& run, HWND box) {
  RECT rc;
  GetClientRect(box, &rc);
  // The box covers columns 0 to 12, so its middle is column 6. In a control 20 pixels high it
  // starts at row (20 - 13) / 2 = 3, and the pixel looked at is (6, 9).
  return run.ClientPixel(box, 6, (rc.bottom - 13) / 2 + 6) == kBlack;
}

// The states in turn: unchecked at first, 1 although CheckDlgButton was given 2, 0 after the click
// and 1 after the space bar. CheckDlgButton sends no BN_CLICKED, so just the click and the space
// bar are in run.Clicks().
TEST(CheckBox, ShowsAndReportsEveryNonZeroValueAsChecked) {
  DialogRun run(Controls());
  std::vector<UINT> states;
  std::vector<bool> shown;
  // Adds a step instead of looking at once, so each look falls between the actions queued before
  // and after it.
  auto look = [&] {
    run.Then([&] {
      states.push_back(IsDlgButtonChecked(run.dialog(), kBox));
      shown.push_back(ShowsChecked(run, run.Item(kBox)));
    });
  };
  look();
  run.Then([&] { CheckDlgButton(run.dialog(), kBox, 2); });
  look();
  run.Then([&] {
    RECT r;
    GetWindowRect(run.Item(kBox), &r);
    scripted_input::Click(run.Display(), r.left + 5, r.top + 5);
  });
  look();
  run.Key(VK_SPACE, ' ');  // the click gave the box the focus
  look();
  run.Then([&] { EndDialog(run.dialog(), 0); });
  run.Run();
  EXPECT_EQ(states, (std::vector<UINT>{0, 1, 0, 1}));
  EXPECT_EQ(shown, (std::vector<bool>{false, true, false, true}));
  EXPECT_EQ(run.Clicks(), (std::vector<Command>{{kBox, BN_CLICKED}, {kBox, BN_CLICKED}}));
}

TEST(CheckBox, PlainCheckBoxOnlyNotifies) {
  DialogRun run(Controls());
  // 9 is no state a check box reports, so a step that never ran cannot pass for an unchecked box.
  UINT state = 9;
  run.Then([&] {
    RECT r;
    GetWindowRect(run.Item(kPlainBox), &r);
    scripted_input::Click(run.Display(), r.left + 5, r.top + 5);
  });
  run.Then([&] {
    state = IsDlgButtonChecked(run.dialog(), kPlainBox);
    EndDialog(run.dialog(), 0);
  });
  run.Run();
  EXPECT_EQ(state, 0u);
  EXPECT_EQ(run.Clicks(), (std::vector<Command>{{kPlainBox, BN_CLICKED}}));
}

// The messages are sent, not posted, so both boxes have dealt with the click before their states
// are read in the same step. The focus is still on kField, where it was when the dialog opened; a
// real click moves it to the box.
TEST(CheckBox, BmClickClicksItAsTheMouseDoesButLeavesTheFocus) {
  DialogRun run(Controls());
  std::vector<UINT> states;
  int focus = 0;
  run.Then([&] {
    SendDlgItemMessage(run.dialog(), kBox, platform::user::BM_CLICK, 0, 0);
    SendDlgItemMessage(run.dialog(), kPlainBox, platform::user::BM_CLICK, 0, 0);
    states = {IsDlgButtonChecked(run.dialog(), kBox), IsDlgButtonChecked(run.dialog(), kPlainBox)};
    focus = run.FocusId();
    EndDialog(run.dialog(), 0);
  });
  run.Run();
  EXPECT_EQ(states, (std::vector<UINT>{1, 0})) << "only the automatic check box changes";
  EXPECT_EQ(focus, kField);
  EXPECT_EQ(run.Clicks(), (std::vector<Command>{{kBox, BN_CLICKED}, {kPlainBox, BN_CLICKED}}));
}

TEST(PushButton, ClickedWhenTheMouseComesUpOnIt) {
  DialogRun run(Controls());
  WORD sender = 0;
  run.OnMessage([&](HWND, UINT msg, WPARAM wParam, LPARAM lParam) -> std::optional<BOOL> {
    // In a 16-bit WM_COMMAND, wParam is the control's id, and lParam has the window handle in its
    // low word and the notification code in its high word. Returning nullopt leaves the message to
    // its usual handling.
    if (msg == WM_COMMAND && wParam == kButton) sender = LOWORD(static_cast<DWORD>(lParam));
    return std::nullopt;
  });
  RECT r{};
  std::vector<bool> pushed;
  auto mouse = [&](Kind kind, int dx, int dy) {
    // Kind and offsets are copied, because the parameters are gone by the time the step runs; r
    // and pushed belong to the test and outlive the run.
    run.Then([&, kind, dx, dy] {
      GetWindowRect(run.Item(kButton), &r);
      run.Display().Inject(scripted_input::PointerEvent(kind, r.left + dx, r.top + dy));
    });
    // A step of its own, so the button has handled the mouse event before it is asked. Bit 4 of
    // BM_GETSTATE is set while the button is pushed in.
    run.Then(
        [&] { pushed.push_back((SendMessage(run.Item(kButton), BM_GETSTATE, 0, 0) & 4) != 0); });
  };
  // The first press is let go off the button: it springs back on the move and sends nothing. The
  // second comes up 2 pixels from where it went down, still on the button, and makes the one
  // click.
  mouse(Kind::ButtonDown, 10, 10);
  mouse(Kind::MouseMove, 100, 10);  // off the button
  mouse(Kind::ButtonUp, 100, 10);   // let go there: no click
  mouse(Kind::ButtonDown, 10, 10);
  mouse(Kind::ButtonUp, 12, 10);
  WORD button = 0;
  run.Then([&] {
    button = run.Item(kButton).value;
    EndDialog(run.dialog(), 0);
  });
  run.Run();
  EXPECT_EQ(pushed, (std::vector<bool>{true, false, false, true, false}));
  EXPECT_EQ(run.Clicks(), (std::vector<Command>{{kButton, BN_CLICKED}}));
  EXPECT_EQ(sender, button) << "lParam carries the button's handle";
}

TEST(PushButton, SpaceClicksItWhenItComesUp) {
  DialogRun run(Controls());
  bool pushedWhileDown = false;
  run.Then([&] { SetFocus(run.Item(kButton)); });
  // Key down and key up are injected in separate steps, so that the state in between can be seen:
  // pushed, but not yet clicked.
  run.Then([&] { run.Display().Inject(scripted_input::KeyEvent(Kind::KeyDown, VK_SPACE, ' ')); });
  run.Then([&] {
    pushedWhileDown = (SendMessage(run.Item(kButton), BM_GETSTATE, 0, 0) & 4) != 0;
    EXPECT_TRUE(run.Clicks().empty());
    run.Display().Inject(scripted_input::KeyEvent(Kind::KeyUp, VK_SPACE));
  });
  run.Then([&] { EndDialog(run.dialog(), 0); });
  run.Run();
  EXPECT_TRUE(pushedWhileDown);
  EXPECT_EQ(run.Clicks(), (std::vector<Command>{{kButton, BN_CLICKED}}));
}

// What each control tells the dialog manager of itself, as Windows 3.1's controls do.
TEST(Controls, AnswerWmGetDlgCode) {
  struct Case {
    int id;
    LRESULT code;
  };
  // DLGC_WANTTAB is not among them, so Tab stays with the dialog and moves the focus, as the
  // NotifiesTheParent test needs.
  constexpr LRESULT kFieldCode = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
  const std::vector<Case> cases = {{kField, kFieldCode},
                                   {kSecret, kFieldCode},
                                   {kBox, DLGC_BUTTON},
                                   {kPlainBox, DLGC_BUTTON},
                                   {kButton, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
                                   {IDOK, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
                                   {kLabel, DLGC_STATIC},
                                   {kIcon, DLGC_STATIC}};
  DialogRun run(Controls());
  std::vector<LRESULT> codes;
  run.Then([&] {
    for (const Case& c : cases) codes.push_back(SendMessage(run.Item(c.id), WM_GETDLGCODE, 0, 0));
    EndDialog(run.dialog(), 0);
  });
  run.Run();
  // Stops the test here if the step did not run to its end, as the loop below indexes codes by the
  // cases.
  ASSERT_EQ(codes.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(codes[i], cases[i].code) << "control " << cases[i].id;
  }
}

TEST(Controls, DisabledOnesAreGreyAndTakeNoClick) {
  DialogRun run(Controls());
  std::set<COLORREF> enabledLabel;
  std::set<COLORREF> disabledLabel;
  std::set<COLORREF> disabledButton;
  // The enabled look is taken before the next step disables the label, so that the two sets differ
  // by the text's colour alone.
  run.Then([&] { enabledLabel = Colours(run, run.Item(kLabel)); });
  run.Then([&] {
    EnableWindow(run.Item(kLabel), FALSE);
    EnableWindow(run.Item(kButton), FALSE);
  });
  run.Then([&] {
    disabledLabel = Colours(run, run.Item(kLabel));
    // Only the middle of the button is looked at, since its edges have colours besides the face
    // and the grey of the text.
    disabledButton = Colours(run, run.Item(kButton), true);
    RECT r;
    GetWindowRect(run.Item(kButton), &r);
    scripted_input::Click(run.Display(), r.left + 10, r.top + 10);
  });
  run.Then([&] { EndDialog(run.dialog(), 0); });
  run.Run();
  EXPECT_EQ(enabledLabel, (std::set<COLORREF>{kWhite, kBlack}));
  EXPECT_EQ(disabledLabel, (std::set<COLORREF>{kWhite, kGrey}));
  EXPECT_EQ(disabledButton, (std::set<COLORREF>{GetSysColor(COLOR_BTNFACE), kGrey}));
  EXPECT_TRUE(run.Clicks().empty());
}

TEST(StaticIcon, ShowsTheIconAtItsOwnSize) {
  DialogRun run(Controls());
  HICON before;
  HICON previous;
  RECT size{};
  COLORREF middle = 0;
  COLORREF corner = 0;
  run.Then([&] {
    HICON stop = LoadIcon(HINSTANCE(), IDI_HAND);
    before = HICON(
        static_cast<WORD>(SendDlgItemMessage(run.dialog(), kIcon, STM_SETICON, stop.value, 0)));
    // STM_SETICON returns the icon shown before. The first call therefore gives none, and the
    // second, with the same icon, gives the one set by the first.
    previous = HICON(
        static_cast<WORD>(SendDlgItemMessage(run.dialog(), kIcon, STM_SETICON, stop.value, 0)));
    GetClientRect(run.Item(kIcon), &size);
  });
  run.Then([&] {
    // Two pixels tell the shape: one inside the sign near its left edge at half height, and the
    // corner, where the dialog's white must show through.
    middle = run.ClientPixel(run.Item(kIcon), 4, 16);
    corner = run.ClientPixel(run.Item(kIcon), 0, 0);
    EndDialog(run.dialog(), 0);
  });
  run.Run();
  EXPECT_FALSE(before);
  EXPECT_EQ(previous, LoadIcon(HINSTANCE(), IDI_HAND));
  EXPECT_EQ(size.right, 32);
  EXPECT_EQ(size.bottom, 32);
  EXPECT_EQ(middle, RGB(255, 0, 0)) << "the stop sign's red";
  EXPECT_EQ(corner, kWhite) << "transparent outside the octagon";
}

TEST(SystemIcons, AreLoadedOnceAndDrawnWithoutLeaks) {
  DialogRun run(Controls());
  std::vector<HICON> icons;
  platform::gdi::ObjectCounts before;
  platform::gdi::ObjectCounts after;
  COLORREF exclamation = 0;
  run.Then([&] {
    // IDI_HAND comes twice, so five loads must give four different handles, with the first and the
    // last the same.
    for (LPCSTR id : {IDI_HAND, IDI_EXCLAMATION, IDI_ASTERISK, IDI_QUESTION, IDI_HAND}) {
      icons.push_back(LoadIcon(HINSTANCE(), id));
    }
    // Counted after the icons are loaded, so that what loading them keeps is not taken for a leak.
    // Setting and painting one must leave the counts as they are when the next step looks.
    before = platform::gdi::LiveObjects();
    SendDlgItemMessage(run.dialog(), kIcon, STM_SETICON, icons[1].value, 0);
  });
  run.Then([&] {
    after = platform::gdi::LiveObjects();
    exclamation = run.ClientPixel(run.Item(kIcon), 6, 16);
    EndDialog(run.dialog(), 0);
  });
  run.Run();
  std::set<WORD> distinct;
  for (HICON icon : icons) distinct.insert(icon.value);
  EXPECT_EQ(distinct.size(), 4u);
  EXPECT_EQ(icons[0], icons[4]);
  EXPECT_EQ(before, after);
  EXPECT_EQ(exclamation, RGB(255, 255, 0)) << "the yellow disc";
}

}  // namespace
