// The system menu of a dialog: its copy, greyed items, the popup from the keyboard and the mouse,
// and the Close command.
#include <gtest/gtest.h>

#include <algorithm>

#include "dialog_fixture.h"
#include "scripted_input.h"
#include "user/system_menu.h"

namespace {

using dialog_fixture::Control;
using dialog_fixture::DialogRun;

// Differs from IDOK and IDCANCEL. The tests end the dialog with it in their last step, so getting
// it back from Run() proves that nothing closed the dialog earlier.
constexpr int kStillRunning = 77;
// The class name that Windows itself gives to the windows of popup menus.
constexpr char kMenuClass[] = "#32768";

// Place and sizes are in dialog units, not pixels. The form has a Cancel button with IDCANCEL, the
// same result that a Close command gives, and leaves enough screen around it for clicks outside
// and for moving it.
platform::kernel::DialogTemplate Form() {
  return dialog_fixture::Dialog(
      40, 40, 160, 60,
      {Control("edit", "", 101, WS_BORDER | WS_TABSTOP, 4, 4, 80, 12),
       Control("button", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 4, 40, 40, 14),
       Control("button", "Abbrechen", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 50, 40, 50, 14)});
}

// Changes the window's own copy of the menu, so other windows keep an enabled Close. It needs the
// window to exist, which is why the tests call it from within a step.
void GreyClose(HWND dialog) {
  EnableMenuItem(GetSystemMenu(dialog, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_DISABLED | MF_GRAYED);
}

// The open menu's window; none when the menu is closed.
const platform::display::TopLevelWindow* OpenMenu(DialogRun& run) {
  // The pointer leads into the display's list of windows, so callers use it within the same step
  // and copy out what they need later.
  for (const auto& w : run.Display().Windows()) {
    if (w.className == kMenuClass && w.visible) return &w;
  }
  return nullptr;
}

// EnableMenuItem returns the state from before the call, so each result shows what the previous
// call left behind. The list of expected values reads as a history of the Close item.
TEST(SystemMenu, WindowKeepsItsOwnCopy) {
  DialogRun run(Form());
  std::vector<int> results;
  bool sameCopy = false;
  run.Then([&] {
    HMENU menu = GetSystemMenu(run.dialog(), FALSE);
    // Asking twice must give the same handle; a new copy at each call would lose the changes made
    // to the one before.
    sameCopy = menu && GetSystemMenu(run.dialog(), FALSE) == menu;
    results.push_back(EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_DISABLED | MF_GRAYED));
    // Returns the disabled and greyed state set just above, and leaves the item greyed without the
    // disabled flag, as the call by position then reports.
    results.push_back(EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED));
    // No item has this command, so the result is -1 and nothing changes.
    results.push_back(EnableMenuItem(menu, 0x1234, MF_BYCOMMAND | MF_GRAYED));
    // Positions count from 0 and include the separator: Move is 0, the separator 1, Close 2.
    results.push_back(EnableMenuItem(menu, 2, MF_BYPOSITION | MF_ENABLED));  // Close
    // TRUE throws the changed copy away and returns a null handle. The menu has to be fetched
    // again after it, and Close is then found enabled as at the beginning.
    results.push_back(GetSystemMenu(run.dialog(), TRUE).value);
    HMENU standard = GetSystemMenu(run.dialog(), FALSE);
    results.push_back(EnableMenuItem(standard, SC_CLOSE, MF_BYCOMMAND | MF_ENABLED));
    EndDialog(run.dialog(), 0);
  });
  run.Run();
  EXPECT_TRUE(sameCopy);
  EXPECT_EQ(results,
            (std::vector<int>{MF_ENABLED, MF_DISABLED | MF_GRAYED, -1, MF_GRAYED, 0, MF_ENABLED}));
}

struct StyleCase {
  const char* name;
  DWORD style;
  DWORD exStyle;
  std::vector<std::pair<WPARAM, UINT>> items;  // command and state; command 0 a separator
};

class MenuOfStyle : public testing::TestWithParam<StyleCase> {};

TEST_P(MenuOfStyle, HasTheItemsOfWindows31) {
  DialogRun run(Form());
  std::vector<std::pair<WPARAM, UINT>> items;
  run.Then([&] {
    // Any window class would do, because the menu is worked out from the styles; a button saves
    // registering one. The window is made inside a running dialog because the test needs the
    // window system at work.
    HWND hwnd = CreateWindowEx(GetParam().exStyle, "button", "Fenster", GetParam().style, 0, 0, 100,
                               60, HWND(), HMENU(), HINSTANCE(), nullptr);
    ASSERT_TRUE(hwnd);
    // Copies command and state into plain pairs, so that they can be compared with the expected
    // list after the window has been destroyed.
    for (const auto& item : platform::user::SystemMenuItems(hwnd)) {
      items.emplace_back(item.command, item.state);
    }
    DestroyWindow(hwnd);
    EndDialog(run.dialog(), 0);
  });
  run.Run();
  EXPECT_EQ(items, GetParam().items);
}

constexpr DWORD kDialog = WS_POPUP | WS_CAPTION | WS_SYSMENU;
const std::vector<std::pair<WPARAM, UINT>> kMoveAndClose{
    {SC_MOVE, MF_ENABLED}, {0, 0}, {SC_CLOSE, MF_ENABLED}};

// A modal frame without a sizing border or a minimize box gives the short menu. Any of the other
// styles here brings the full one, in which the items that the style does not offer are greyed.
// Restore is greyed throughout, since none of these windows is minimized or maximized.
INSTANTIATE_TEST_SUITE_P(SystemMenu, MenuOfStyle,
                         testing::Values(StyleCase{"ModalDialog", kDialog, WS_EX_DLGMODALFRAME,
                                                   kMoveAndClose},
                                         StyleCase{"SizableDialog",
                                                   kDialog | WS_THICKFRAME,
                                                   WS_EX_DLGMODALFRAME,
                                                   {{SC_RESTORE, MF_GRAYED},
                                                    {SC_MOVE, MF_ENABLED},
                                                    {SC_SIZE, MF_ENABLED},
                                                    {SC_MINIMIZE, MF_GRAYED},
                                                    {SC_MAXIMIZE, MF_GRAYED},
                                                    {0, 0},
                                                    {SC_CLOSE, MF_ENABLED}}},
                                         StyleCase{"DialogWithMinimizeBox",
                                                   kDialog | WS_MINIMIZEBOX,
                                                   WS_EX_DLGMODALFRAME,
                                                   {{SC_RESTORE, MF_GRAYED},
                                                    {SC_MOVE, MF_ENABLED},
                                                    {SC_SIZE, MF_GRAYED},
                                                    {SC_MINIMIZE, MF_ENABLED},
                                                    {SC_MAXIMIZE, MF_GRAYED},
                                                    {0, 0},
                                                    {SC_CLOSE, MF_ENABLED}}},
                                         StyleCase{"WindowWithoutModalFrame",
                                                   WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU,
                                                   0,
                                                   {{SC_RESTORE, MF_GRAYED},
                                                    {SC_MOVE, MF_ENABLED},
                                                    {SC_SIZE, MF_GRAYED},
                                                    {SC_MINIMIZE, MF_GRAYED},
                                                    {SC_MAXIMIZE, MF_GRAYED},
                                                    {0, 0},
                                                    {SC_CLOSE, MF_ENABLED}}}),
                         [](const auto& info) { return info.param.name; });

struct CloseCase {
  const char* name;
  bool grey;
  int result;  // IDCANCEL when Close went through
};

class CloseCommand : public testing::TestWithParam<CloseCase> {};

// Alt+F4 sends SC_CLOSE in both cases, as the recorded commands show. Greying does not hold the
// command back but takes away its effect, so the dialog is still there for the last step.
TEST_P(CloseCommand, AltF4IsCancelUnlessCloseIsGreyed) {
  DialogRun run(Form());
  if (GetParam().grey) run.Then([&] { GreyClose(run.dialog()); });
  run.KeyWith(VK_MENU, VK_F4);
  // Reached only when Close did not go through; otherwise the dialog has ended with IDCANCEL and
  // this step no longer counts.
  run.Then([&] { EndDialog(run.dialog(), kStillRunning); });
  EXPECT_EQ(run.Run(), GetParam().result);
  EXPECT_EQ(run.sysCommands(), std::vector<WPARAM>{SC_CLOSE});
}

INSTANTIATE_TEST_SUITE_P(Dialog, CloseCommand,
                         testing::Values(CloseCase{"Enabled", false, IDCANCEL},
                                         CloseCase{"Greyed", true, kStillRunning}),
                         [](const auto& info) { return info.param.name; });

TEST(SystemMenu, AltSpaceOpensItBelowTheBox) {
  DialogRun run(Form());
  run.Then([&] { GreyClose(run.dialog()); });
  run.KeyWith(VK_MENU, VK_SPACE, ' ');
  platform::Rect menu;
  RECT dialog{};
  COLORREF selected = 0;
  run.Then([&] {
    const auto* open = OpenMenu(run);
    // Leaves the step, not the test. The later steps still run and end the dialog, and the
    // rectangle stays empty for the checks below.
    ASSERT_NE(open, nullptr);
    menu = open->bounds;
    GetWindowRect(run.dialog(), &dialog);
    // The first item is selected: the highlight colour right inside the frame.
    const auto& shown = run.Display().Shown();
    // The screen is one array of rows, each 640 pixels long. For a menu at (100, 50) the index is
    // (50 + 4) * 640 + 100 + 3 = 34663, a point three pixels in and four down from the corner.
    std::uint32_t p = shown[static_cast<size_t>(menu.top + 4) * 640 + menu.left + 3];
    selected = RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
  });
  run.Key(VK_ESCAPE, 0x1B);
  bool closed = false;
  run.Then([&] {
    closed = OpenMenu(run) == nullptr;
    EndDialog(run.dialog(), kStillRunning);
  });
  EXPECT_EQ(run.Run(), kStillRunning) << "Esc closed the menu, not the dialog";
  EXPECT_TRUE(closed);
  const int border = GetSystemMetrics(SM_CXDLGFRAME);
  EXPECT_EQ(menu.left, dialog.left + border);
  // The menu hangs from the lower edge of the caption: below the frame and the caption, which
  // takes up one pixel less than SM_CYCAPTION.
  EXPECT_EQ(menu.top, dialog.top + border + GetSystemMetrics(SM_CYCAPTION) - 1);
  EXPECT_EQ(selected, GetSysColor(COLOR_HIGHLIGHT));
}

struct MenuCase {
  const char* name;
  std::vector<std::pair<WORD, unsigned char>> keys;  // after Alt+Space
  std::vector<WPARAM> commands;                      // the system commands given
  // (Move is followed by Enter, which ends the moving.)
  bool stillOpen;
};

class MenuKeys : public testing::TestWithParam<MenuCase> {};

TEST_P(MenuKeys, ChooseEnabledItemsOnly) {
  DialogRun run(Form());
  // Close is greyed before the menu opens, so the cases have one item that can be chosen, Move,
  // and one that cannot.
  run.Then([&] { GreyClose(run.dialog()); });
  run.KeyWith(VK_MENU, VK_SPACE, ' ');
  for (auto [vk, ch] : GetParam().keys) run.Key(vk, ch);
  bool open = false;
  run.Then([&] { open = OpenMenu(run) != nullptr; });
  // Sent only if the menu is meant to be open still. With the menu closed, Esc would reach the
  // dialog and cancel it, and the result would be IDCANCEL.
  if (GetParam().stillOpen) run.Key(VK_ESCAPE, 0x1B);
  run.Then([&] { EndDialog(run.dialog(), kStillRunning); });
  EXPECT_EQ(run.Run(), kStillRunning);
  std::vector<WPARAM> given = run.sysCommands();
  // Alt+Space itself is recorded as SC_KEYMENU. Dropping it leaves just the commands that were
  // chosen from the menu.
  std::erase(given, SC_KEYMENU);
  EXPECT_EQ(given, GetParam().commands);
  EXPECT_EQ(open, GetParam().stillOpen);
}

// The menu starts on Move. Down skips the separator and lands on Close, and Up gets there by going
// round; Return or its letter S on the greyed item gives no command and leaves the menu open. G
// belongs to no item of this short menu and does nothing either.
INSTANTIATE_TEST_SUITE_P(
    Dialog, MenuKeys,
    testing::Values(
        MenuCase{"EnterOnMove", {{VK_RETURN, '\r'}, {VK_RETURN, '\r'}}, {SC_MOVE}, false},
        MenuCase{
            "DownPassesTheSeparatorToGreyedClose", {{VK_DOWN, 0}, {VK_RETURN, '\r'}}, {}, true},
        MenuCase{"UpGoesRoundToGreyedClose", {{VK_UP, 0}, {VK_RETURN, '\r'}}, {}, true},
        MenuCase{"MnemonicOfMove", {{'V', 'v'}, {VK_RETURN, '\r'}}, {SC_MOVE}, false},
        MenuCase{"MnemonicOfGreyedClose", {{'S', 's'}}, {}, true},
        MenuCase{"NoSizeItemInADialog", {{'G', 'g'}}, {}, true},
        MenuCase{"AltClosesIt", {{VK_MENU, 0}}, {}, false}),
    [](const auto& info) { return info.param.name; });

TEST(SystemMenu, AltMinusOpensItToo) {
  DialogRun run(Form());
  // 0xBD is the virtual key code of the minus key; the character goes with it, as it does for the
  // space bar.
  run.KeyWith(VK_MENU, 0xBD, '-');
  bool opened = false;
  run.Then([&] { opened = OpenMenu(run) != nullptr; });
  run.Key(VK_ESCAPE, 0x1B);
  run.Then([&] { EndDialog(run.dialog(), kStillRunning); });
  EXPECT_EQ(run.Run(), kStillRunning);
  EXPECT_TRUE(opened);
  EXPECT_EQ(run.sysCommands(), std::vector<WPARAM>{SC_KEYMENU});
}

TEST(SystemMenu, ClickOnTheBoxOpensItAndAClickOutsideClosesIt) {
  DialogRun run(Form());
  RECT dialog{};
  bool opened = false;
  bool closed = false;
  run.Then([&] {
    GetWindowRect(run.dialog(), &dialog);
    // Ten pixels in from the corner is inside the system-menu box at the left end of the caption.
    scripted_input::Click(run.Display(), dialog.left + 10, dialog.top + 10);
  });
  run.Then([&] {
    opened = OpenMenu(run) != nullptr;
    // Clear of both the dialog and the menu, so this click can choose nothing. It closes the menu
    // and gives no command of its own, which leaves SC_MOUSEMENU as the single one recorded.
    scripted_input::Click(run.Display(), dialog.right + 20, dialog.bottom + 20);
  });
  run.Then([&] {
    closed = OpenMenu(run) == nullptr;
    EndDialog(run.dialog(), kStillRunning);
  });
  EXPECT_EQ(run.Run(), kStillRunning);
  EXPECT_TRUE(opened);
  EXPECT_TRUE(closed);
  EXPECT_EQ(run.sysCommands(), std::vector<WPARAM>{SC_MOUSEMENU});
}

// A second click while the menu that the first one opened is open: on the box and soon enough,
// it is a double click, which closes the window (unless Close is greyed); else it only closes
// the menu.
struct SecondClickCase {
  const char* name;
  // The second click comes one step after the last wait: 3 waits make 400 ms, inside the
  // double-click time of half a second, and 5 make 600 ms, outside it.
  int waits;  // 100 ms each, between the two clicks
  int dx;     // from the first click
  bool grey;
  int result;
  std::vector<WPARAM> commands;
};

class SecondClick : public testing::TestWithParam<SecondClickCase> {};

TEST_P(SecondClick, OnTheBoxSoonAfterTheFirstCloses) {
  const SecondClickCase& c = GetParam();
  DialogRun run(Form());
  RECT dialog{};
  bool opened = false;
  bool stillOpen = false;  // checked only while the dialog runs on
  run.Then([&] {
    if (c.grey) GreyClose(run.dialog());
    GetWindowRect(run.dialog(), &dialog);
    scripted_input::Click(run.Display(), dialog.left + 10, dialog.top + 10);
  });
  // Empty steps that do nothing but let the clock run on.
  for (int i = 0; i < c.waits; ++i) run.Then([] {});
  run.Then([&] {
    opened = OpenMenu(run) != nullptr;
    // One pixel lower than the first click in each case, so a double click need not hit the very
    // same point.
    scripted_input::Click(run.Display(), dialog.left + 10 + c.dx, dialog.top + 11);
  });
  run.Then([&] {
    // Not reached when the second click has closed the dialog. The flag then keeps its starting
    // value, and Run() returns IDCANCEL in place of kStillRunning.
    stillOpen = OpenMenu(run) != nullptr;
    EndDialog(run.dialog(), kStillRunning);
  });
  EXPECT_EQ(run.Run(), c.result);
  EXPECT_TRUE(opened);
  EXPECT_FALSE(stillOpen);
  EXPECT_EQ(run.sysCommands(), c.commands);
}

// With dx 40 the second click falls 50 pixels from the left edge, on the caption beside the box,
// and just closes the menu. In the greyed case the double click still gives SC_CLOSE, but the
// dialog stays.
INSTANTIATE_TEST_SUITE_P(
    SystemMenu, SecondClick,
    testing::Values(
        SecondClickCase{"Soon", 0, 1, false, IDCANCEL, {SC_MOUSEMENU, SC_CLOSE}},
        SecondClickCase{"AlmostHalfASecondLater", 3, 0, false, IDCANCEL, {SC_MOUSEMENU, SC_CLOSE}},
        SecondClickCase{"MoreThanHalfASecondLater", 5, 0, false, kStillRunning, {SC_MOUSEMENU}},
        SecondClickCase{"OnTheCaption", 0, 40, false, kStillRunning, {SC_MOUSEMENU}},
        SecondClickCase{"CloseGreyed", 0, 0, true, kStillRunning, {SC_MOUSEMENU, SC_CLOSE}}),
    [](const auto& info) { return info.param.name; });

// Close is left enabled here, so the click ends the dialog with IDCANCEL and no step is needed to
// end it.
TEST(SystemMenu, ClickOnAnItemChoosesIt) {
  DialogRun run(Form());
  run.KeyWith(VK_MENU, VK_SPACE, ' ');
  run.Then([&] {
    const auto* open = OpenMenu(run);
    ASSERT_NE(open, nullptr);
    // The last item, Close, at the menu's bottom.
    scripted_input::Click(run.Display(), open->bounds.left + 20, open->bounds.bottom - 6);
  });
  EXPECT_EQ(run.Run(), IDCANCEL);
  EXPECT_EQ(run.sysCommands(), (std::vector<WPARAM>{SC_KEYMENU, SC_CLOSE}));
}

struct MoveCase {
  const char* name;
  // The last key has to be one that ends the moving, Return or Esc, so that the dialog is back to
  // normal when its place is read.
  std::vector<WORD> keys;  // after Move was chosen
  int dx, dy;
};

class MoveByKeys : public testing::TestWithParam<MoveCase> {};

TEST_P(MoveByKeys, ArrowsMoveTheDialog) {
  DialogRun run(Form());
  RECT before{}, after{};
  run.Then([&] { GetWindowRect(run.dialog(), &before); });
  run.KeyWith(VK_MENU, VK_SPACE, ' ');
  // The letter chooses Move from the open menu, and the arrow keys that follow then go to the
  // moving.
  run.Key('V', 'v');
  for (WORD vk : GetParam().keys) run.Key(vk);
  run.Then([&] {
    GetWindowRect(run.dialog(), &after);
    EndDialog(run.dialog(), kStillRunning);
  });
  EXPECT_EQ(run.Run(), kStillRunning);
  EXPECT_EQ(after.left - before.left, GetParam().dx);
  EXPECT_EQ(after.top - before.top, GetParam().dy);
}

// An arrow key moves the dialog by 8 pixels: two to the right make 16, one down makes 8. Esc takes
// back the steps made so far, and it ends the moving without cancelling the dialog.
INSTANTIATE_TEST_SUITE_P(
    Dialog, MoveByKeys,
    testing::Values(MoveCase{"EnterKeepsThePlace", {VK_RIGHT, VK_RIGHT, VK_DOWN, VK_RETURN}, 16, 8},
                    MoveCase{"EscPutsItBack", {VK_LEFT, VK_UP, VK_ESCAPE}, 0, 0}),
    [](const auto& info) { return info.param.name; });

TEST(SystemMenu, CaptionDragMovesTheDialog) {
  DialogRun run(Form());
  RECT before{}, after{};
  using Kind = platform::display::InputEvent::Kind;
  auto mouse = [&](Kind kind, int dx, int dy) {
    // The kind and offsets are copied, because the helper has returned long before the step runs.
    // The starting rectangle is taken by reference, since an earlier step has yet to fill it in.
    run.Then([&, kind, dx, dy] {
      run.Display().Inject(
          scripted_input::PointerEvent(kind, before.left + 60 + dx, before.top + 10 + dy));
    });
  };
  // Must be queued before the mouse steps, which count their positions from this rectangle. The
  // start point, 60 pixels in and 10 down, is on the caption beside the menu box.
  run.Then([&] { GetWindowRect(run.dialog(), &before); });
  mouse(Kind::ButtonDown, 0, 0);
  mouse(Kind::MouseMove, 30, 5);
  // Let go further on than the last move, at (40, 20) and not (30, 5). The dialog must end up
  // where the button was released.
  mouse(Kind::ButtonUp, 40, 20);
  run.Then([&] {
    GetWindowRect(run.dialog(), &after);
    EndDialog(run.dialog(), kStillRunning);
  });
  EXPECT_EQ(run.Run(), kStillRunning);
  EXPECT_EQ(after.left - before.left, 40);
  EXPECT_EQ(after.top - before.top, 20);
}

// The menu's own loop shows its messages to the message-filter hook with MSGF_MENU.
std::vector<std::int16_t> menuCodes;
// The hook that was installed before, as SetWindowsHook returns it; DefHookProc needs it to pass
// calls on. The hook is a plain function without captures, so this and the recorded codes are
// globals.
FARPROC nextHook;

LRESULT CALLBACK Hook(std::int16_t code, WPARAM wParam, LPMSG msg) {
  // The rule for Windows hooks: a negative code is handed on and not looked at.
  if (code < 0) return DefHookProc(code, wParam, msg, &nextHook);
  menuCodes.push_back(code);
  // Zero lets the menu go on to handle the message; any other value would swallow it.
  return 0;
}

TEST(SystemMenu, LoopCallsTheFilterHookWithMenuCode) {
  DialogRun run(Form());
  run.KeyWith(VK_MENU, VK_SPACE, ' ');
  run.Then([&] {
    // Installed after the menu has opened, so that messages from the dialog's own loop, which
    // carry another code, are not recorded.
    nextHook = SetWindowsHook(WH_MSGFILTER, Hook);
    // The list is global and could still hold codes from an earlier pass in the same process.
    menuCodes.clear();
  });
  run.Key(VK_DOWN);
  run.Then([&] {
    // Taken out before the Esc that closes the menu, because after that the dialog's loop takes
    // over again.
    UnhookWindowsHook(WH_MSGFILTER, Hook);
    scripted_input::Key(run.Display(), VK_ESCAPE, 0x1B);
  });
  run.Then([&] { EndDialog(run.dialog(), 0); });
  run.Run();
  // all_of is true for an empty list, so it must first be shown that the hook was called at all.
  ASSERT_FALSE(menuCodes.empty());
  EXPECT_TRUE(std::all_of(menuCodes.begin(), menuCodes.end(),
                          [](std::int16_t c) { return c == MSGF_MENU; }));
}

}  // namespace
