// Dialog boxes as the dialog manager makes and runs them: where they stand, their owner, their
// modal loop and the message-filter hook, how they end, and the default push button.
#include "user/dialog/dialog_manager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "dialog_fixture.h"
#include "dialog_test_support.h"
#include "gdi/screen_dc.h"

namespace {

using dialog_fixture::Control;
using dialog_fixture::DialogRun;

constexpr int kField = 101;
constexpr int kHelp = 105;
constexpr int kStillRunning = 77;
constexpr COLORREF kBlack = RGB(0, 0, 0);

// The tab order is field, OK, Cancel, Help, and the tests below count on it as well as on the size
// of 160 x 60 units.
platform::kernel::DialogTemplate Form() {
  return dialog_fixture::Dialog(
      10, 10, 160, 60,
      {Control("edit", "", kField, WS_BORDER | WS_TABSTOP, 4, 4, 80, 12),
       Control("button", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 4, 40, 40, 14),
       Control("button", "Abbrechen", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 50, 40, 50, 14),
       Control("button", "&Hilfe", kHelp, BS_PUSHBUTTON | WS_TABSTOP, 110, 40, 40, 14)});
}

RECT WindowRect(HWND hwnd) {
  RECT r;
  GetWindowRect(hwnd, &r);
  return r;
}

TEST(DialogBox, StandsAtItsTemplatePlaceInTheOwnersClientArea) {
  // MS Sans Serif 8 has Windows' base units, 6 x 13: (10, 10) is 15 x 16 pixels away from the
  // owner's client area, and the template gives the size of the client area.
  DialogRun run(Form());
  run.WithOwner(100, 80, 400, 300);
  RECT dialog{};
  RECT client{};
  run.Then([&] {
    dialog = WindowRect(run.dialog());
    GetClientRect(run.dialog(), &client);
    EndDialog(run.dialog(), 0);
  });
  run.Run();
  // A horizontal unit is a quarter of the base width, so 160 units are 240 pixels. A vertical one
  // is an eighth of the base height, and adding 4 rounds to the nearest pixel: (780 + 4) / 8 is
  // 98, where 780 / 8 cut off would give 97.
  EXPECT_EQ(client.right, 160 * 6 / 4);
  EXPECT_EQ(client.bottom, (60 * 13 + 4) / 8);
  const int border = GetSystemMetrics(SM_CXDLGFRAME);
  const int caption = GetSystemMetrics(SM_CYCAPTION) - 1;
  // The template places the client area, so the frame lies outside it: the window starts one
  // border further left, and one border and the caption further up.
  EXPECT_EQ(dialog.left, 100 + 15 - border);
  EXPECT_EQ(dialog.top, 80 + 16 - border - caption);
  EXPECT_EQ(dialog.right - dialog.left, client.right + 2 * border);
  EXPECT_EQ(dialog.bottom - dialog.top, client.bottom + 2 * border + caption);
}

TEST(DialogBox, AbsAlignPlacesItOnTheScreen) {
  platform::kernel::DialogTemplate form = Form();
  form.style |= DS_ABSALIGN;
  // 40 units down are 40 * 13 / 8 = 65 pixels, and 10 across are 15. Counted from the owner's
  // client area instead of the screen, the origin would be (115, 145).
  form.y = 40;
  DialogRun run(form);
  run.WithOwner(100, 80, 400, 300);
  POINT origin{0, 0};
  run.Then([&] {
    const RECT client = dialog_test::ClientOnScreen(run.dialog());
    origin = {static_cast<std::int16_t>(client.left), static_cast<std::int16_t>(client.top)};
    EndDialog(run.dialog(), 0);
  });
  run.Run();
  EXPECT_EQ(origin.x, 15);
  EXPECT_EQ(origin.y, 65);
}

TEST(DialogBox, SystemFontWithoutSetFont) {
  platform::kernel::DialogTemplate form = Form();
  // The template keeps its point size and face name; the style bit alone decides whether they
  // count. No dialog is run here, only the base units are worked out.
  form.style &= ~DS_SETFONT;
  platform::user::BaseUnits units = platform::user::DialogBaseUnitsOf(form);
  EXPECT_EQ(units.cy, 16);
  form.style |= DS_SETFONT;
  units = platform::user::DialogBaseUnitsOf(form);
  EXPECT_EQ(units.cx, 6);
  EXPECT_EQ(units.cy, 13);
}

TEST(DialogBox, DisablesItsOwnerAndEnablesItBeforeItHides) {
  DialogRun run(Form());
  run.WithOwner(0, 0, 640, 480);
  std::vector<bool> ownerEnabledAtHide;
  run.OnMessage([&](HWND, UINT msg, WPARAM wParam, LPARAM) -> std::optional<BOOL> {
    // WM_SHOWWINDOW with a wParam of 0 announces hiding, so the owner's state is taken at that
    // very moment. If the owner were still disabled then, Windows would have to activate some
    // other window. The single entry expected below also shows that the dialog is hidden just
    // once.
    if (msg == WM_SHOWWINDOW && !wParam) ownerEnabledAtHide.push_back(IsWindowEnabled(run.owner()));
    return std::nullopt;
  });
  bool enabledWhileOpen = true;
  run.Then([&] {
    enabledWhileOpen = IsWindowEnabled(run.owner());
    EndDialog(run.dialog(), 3);
  });
  EXPECT_EQ(run.Run(), 3);
  EXPECT_FALSE(enabledWhileOpen);
  EXPECT_EQ(ownerEnabledAtHide, std::vector<bool>{true});
  EXPECT_TRUE(IsWindowEnabled(run.owner()));
}

TEST(DialogBox, CannotBeMadeGivesMinusOne) {
  platform::kernel::DialogTemplate form = Form();
  // The class is not registered, so making the dialog fails at its fifth item, after the four
  // usable ones. The font count below checks that what had been made by then is released.
  form.items.push_back(Control("nosuchclass", "", 200, 0, 0, 0, 10, 10));
  DialogRun run(form);
  EXPECT_EQ(run.Run(), -1);
  EXPECT_EQ(platform::gdi::LiveObjects().fonts, 0) << "the dialog's font is gone with it";
}

TEST(DialogBox, MissingTemplateGivesMinusOne) {
  DialogRun run(Form());
  int result = 0;
  run.Then([&] {
    // Called from a running dialog, which also serves as the owner. result starts at 0, so -1 can
    // only come from this call.
    result = DialogBox(HINSTANCE(), MAKEINTRESOURCE(4711), run.dialog(), nullptr);
    EndDialog(run.dialog(), 0);
  });
  run.Run();
  EXPECT_EQ(result, -1);
}

TEST(DialogBox, EndDialogTakesEffectWhenTheProcedureReturns) {
  DialogRun run(Form());
  std::vector<bool> visibleAfterEnd;
  run.OnMessage([&](HWND dlg, UINT msg, WPARAM wParam, LPARAM) -> std::optional<BOOL> {
    if (msg == WM_COMMAND && wParam == kHelp) {
      // EndDialog only marks the dialog as ended. Until this procedure returns to the modal loop
      // the window stays visible and its controls keep working, which the two entries record: one
      // for visibility, one for a text written and read back.
      EndDialog(dlg, 9);
      visibleAfterEnd.push_back(IsWindowVisible(dlg));
      SetDlgItemText(dlg, kField, "still there");
      char text[16] = "";
      GetDlgItemText(dlg, kField, text, sizeof(text));
      visibleAfterEnd.push_back(std::string(text) == "still there");
      return TRUE;
    }
    return std::nullopt;
  });
  run.KeyWith(VK_MENU, 'H', 'h');
  EXPECT_EQ(run.Run(), 9);
  EXPECT_EQ(visibleAfterEnd, (std::vector<bool>{true, true}));
}

TEST(DialogBox, EndedInInitDialogIsNeverShown) {
  DialogRun run(Form());
  bool shown = false;
  run.OnMessage([&](HWND dlg, UINT msg, WPARAM wParam, LPARAM) -> std::optional<BOOL> {
    // The handler still returns nullopt, so WM_INITDIALOG is answered with TRUE as usual. The
    // manager has to notice the end by itself before it shows the window.
    if (msg == WM_INITDIALOG) EndDialog(dlg, 4);
    if (msg == WM_SHOWWINDOW && wParam) shown = true;
    return std::nullopt;
  });
  EXPECT_EQ(run.Run(), 4);
  EXPECT_FALSE(shown);
}

TEST(DialogBox, FalseFromInitDialogLeavesTheFocusWhereTheProcedurePutIt) {
  DialogRun run(Form());
  // With TRUE the manager would set the focus to the first tab stop, the edit field, over the
  // SetFocus call below.
  run.InitResult(FALSE);
  run.OnMessage([&](HWND dlg, UINT msg, WPARAM, LPARAM) -> std::optional<BOOL> {
    if (msg == WM_INITDIALOG) SetFocus(GetDlgItem(dlg, IDCANCEL));
    return std::nullopt;
  });
  int focus = 0;
  run.Then([&] {
    focus = run.FocusId();
    EndDialog(run.dialog(), 0);
  });
  run.Run();
  EXPECT_EQ(focus, IDCANCEL);
}

TEST(DialogBox, QuitEndsTheDialogAndIsPostedAgain) {
  DialogRun run(Form());
  run.Then([] { PostQuitMessage(5); });
  run.Then([&] { EndDialog(run.dialog(), kStillRunning); });
  // The quit breaks the modal loop and DialogBox gives 0, so the second step's kStillRunning never
  // comes out.
  EXPECT_EQ(run.Run(), 0);
  MSG msg;
  // The dialog's loop has taken WM_QUIT out of the queue, so it must post it again or the
  // program's own loop would never end. Here the test stands in for that loop, which works after
  // Run because the session lives as long as run; the exit code 5 has to survive.
  EXPECT_FALSE(GetMessage(&msg, HWND(), 0, 0));
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 5);
}

TEST(DialogBox, GdiObjectsAreBackAfterTheDialog) {
  DialogRun run(Form());
  // Counted once the session exists, so what the session holds is in both counts and only the
  // dialog's own objects could make a difference.
  platform::gdi::ObjectCounts before = platform::gdi::LiveObjects();
  run.Type("abc");
  run.Key(VK_TAB, '\t');
  // Alt+Space opens the system menu. The first Esc closes that menu, the second cancels the
  // dialog.
  run.KeyWith(VK_MENU, VK_SPACE, ' ');
  run.Key(VK_ESCAPE, 0x1B);
  run.Key(VK_ESCAPE, 0x1B);
  EXPECT_EQ(run.Run(), IDCANCEL);
  EXPECT_EQ(platform::gdi::LiveObjects(), before);
}

// The message-filter hook of the test: what it saw, and which message it keeps from the dialog.
struct HookLog {
  std::vector<std::int16_t> codes;
  std::vector<UINT> messages;
  // The virtual key whose WM_KEYDOWN is held back; 0 is no key, so it holds back nothing.
  WPARAM dropKey = 0;
};
HookLog hookLog;
FARPROC nextHook;

LRESULT CALLBACK Hook(std::int16_t code, WPARAM wParam, LPMSG msg) {
  // By the rules for hooks, a negative code is passed along the chain unprocessed, so it is not
  // logged either.
  if (code < 0) return DefHookProc(code, wParam, msg, &nextHook);
  hookLog.codes.push_back(code);
  hookLog.messages.push_back(msg->message);
  // A nonzero answer means that the message is dealt with, and the dialog never sees it. Only the
  // key down is held back; the key up for the same key goes through.
  return msg->message == WM_KEYDOWN && msg->wParam == hookLog.dropKey ? 1 : 0;
}

TEST(DialogBox, FilterHookSeesEachMessageOfTheLoopFirst) {
  DialogRun run(Form());
  run.WithOwner(0, 0, 200, 100);
  hookLog = HookLog{};
  hookLog.dropKey = VK_ESCAPE;
  nextHook = SetWindowsHook(WH_MSGFILTER, Hook);
  // The timer belongs to the owner, not to the dialog, so its WM_TIMER shows that the hook gets
  // messages for other windows too. At 55 ms it is due before the next step, which comes after 100
  // ms.
  run.Then([&] { SetTimer(run.owner(), 1, 55, nullptr); });
  run.Key(VK_ESCAPE, 0x1B);
  run.Type("a");
  run.Key(VK_RETURN, '\r');
  EXPECT_EQ(run.Run(), IDOK) << "Esc was kept from the dialog";
  UnhookWindowsHook(WH_MSGFILTER, Hook);
  // Each logged code must be MSGF_DIALOGBOX. An empty log would pass this too, but not the loop
  // below.
  EXPECT_EQ(std::count(hookLog.codes.begin(), hookLog.codes.end(), MSGF_DIALOGBOX),
            static_cast<long>(hookLog.codes.size()));
  for (UINT message : {WM_PAINT, WM_TIMER, WM_KEYDOWN, WM_KEYUP, WM_CHAR}) {
    EXPECT_NE(std::find(hookLog.messages.begin(), hookLog.messages.end(), message),
              hookLog.messages.end())
        << std::hex << message;
  }
}

// The heavier border shows on the button's inner frame, one pixel inside its outer one.
bool HasHeavyBorder(const DialogRun& run, HWND button) {
  RECT rc;
  GetClientRect(button, &rc);
  return run.ClientPixel(button, 1, rc.bottom / 2) == kBlack &&
         run.ClientPixel(button, rc.right / 2, 1) == kBlack;
}

TEST(DialogBox, SetDefIdMovesTheHeavierBorder) {
  DialogRun run(Form());
  std::vector<std::vector<bool>> borders;  // OK, Cancel, Help at each look
  // Only schedules a look. The pixels are read in a later step, when the change made by the step
  // before has reached the screen.
  auto look = [&] {
    run.Then([&] {
      borders.push_back({HasHeavyBorder(run, run.Item(IDOK)),
                         HasHeavyBorder(run, run.Item(IDCANCEL)),
                         HasHeavyBorder(run, run.Item(kHelp))});
    });
  };
  DWORD defId = 0;
  look();
  run.Then([&] {
    SendMessage(run.dialog(), DM_SETDEFID, IDCANCEL, 0);
    defId = static_cast<DWORD>(SendMessage(run.dialog(), DM_GETDEFID, 0, 0));
  });
  look();
  // A nonzero lParam makes wParam the handle of the control to go to. A push button with the focus
  // takes the heavier border for as long as it has it, while Cancel remains the default id.
  run.Then([&] { SendMessage(run.dialog(), WM_NEXTDLGCTL, run.Item(kHelp).value, TRUE); });
  look();
  run.Key(VK_TAB, '\t');  // back to the field
  look();
  run.Key(VK_RETURN, '\r');
  EXPECT_EQ(run.Run(), IDCANCEL) << "Enter gives the new default button";
  // The low word is the id, the high word says that there is one.
  EXPECT_EQ(defId, static_cast<DWORD>(MAKELONG(IDCANCEL, DC_HASDEFID)));
  // OK at the start, Cancel after DM_SETDEFID, Help while it has the focus, and Cancel again once
  // the focus is back in the field.
  EXPECT_EQ(
      borders,
      (std::vector<std::vector<bool>>{
          {true, false, false}, {false, true, false}, {false, false, true}, {false, true, false}}));
}

TEST(DialogBox, DisabledDefaultButtonTakesNoEnter) {
  DialogRun run(Form());
  // OK remains the default button, but a disabled one must not be clicked: Enter gives no command,
  // and the dialog lasts until the step below.
  run.Then([&] { EnableWindow(run.Item(IDOK), FALSE); });
  run.Key(VK_RETURN, '\r');
  run.Then([&] { EndDialog(run.dialog(), kStillRunning); });
  EXPECT_EQ(run.Run(), kStillRunning);
  EXPECT_TRUE(run.Clicks().empty());
}

TEST(DialogBox, NextDlgCtlMovesTheFocus) {
  DialogRun run(Form());
  std::vector<int> focus;
  run.Then([&] {
    // With an lParam of 0, a wParam of 0 goes forward and any other goes back: from the field to
    // OK, back to the field, then round to Help. The last call passes a handle and lParam 1 and
    // goes straight to Cancel.
    SendMessage(run.dialog(), WM_NEXTDLGCTL, 0, 0);
    focus.push_back(run.FocusId());
    SendMessage(run.dialog(), WM_NEXTDLGCTL, 1, 0);
    focus.push_back(run.FocusId());
    SendMessage(run.dialog(), WM_NEXTDLGCTL, 1, 0);
    focus.push_back(run.FocusId());
    SendMessage(run.dialog(), WM_NEXTDLGCTL, run.Item(IDCANCEL).value, 1);
    focus.push_back(run.FocusId());
    EndDialog(run.dialog(), 0);
  });
  run.Run();
  EXPECT_EQ(focus, (std::vector<int>{IDOK, kField, kHelp, IDCANCEL}));
}

// Another program takes the focus and gives it back: the caption is drawn inactive and then
// active again, and the focus comes back to the control that had it.
TEST(DialogBox, ComesBackActiveWhenTheProgramGetsTheFocusBack) {
  DialogRun run(Form());
  std::vector<WPARAM> activations;
  run.OnMessage([&](HWND, UINT msg, WPARAM wParam, LPARAM) -> std::optional<BOOL> {
    if (msg == WM_ACTIVATE) activations.push_back(wParam);
    return std::nullopt;
  });
  // Moves the focus to OK, so that the check below can't be met by the field, where the focus
  // starts.
  run.Key(VK_TAB, '\t');
  run.Then([&] {
    // Drops the activation from the dialog's opening, leaving just what FocusOut and FocusIn
    // cause.
    activations.clear();
    for (auto kind : {platform::display::InputEvent::Kind::FocusOut,
                      platform::display::InputEvent::Kind::FocusIn}) {
      platform::display::InputEvent e;
      e.kind = kind;
      run.Display().Inject(e);
    }
  });
  int focus = 0;
  COLORREF caption = 0;
  run.Then([&] {
    focus = run.FocusId();
    RECT r;
    GetWindowRect(run.dialog(), &r);
    // A point in the caption, 8 pixels in from the window's top right corner. The caption lies
    // above the client area, so ScreenToClient makes y negative; ClientPixel adds the client
    // origin again and arrives at the same screen pixel.
    POINT corner{static_cast<std::int16_t>(r.right - 8), static_cast<std::int16_t>(r.top + 8)};
    ScreenToClient(run.dialog(), &corner);
    caption = run.ClientPixel(run.dialog(), corner.x, corner.y);
    EndDialog(run.dialog(), 0);
  });
  run.Run();
  EXPECT_EQ(activations, (std::vector<WPARAM>{WA_INACTIVE, WA_ACTIVE}));
  EXPECT_EQ(focus, IDOK);
  EXPECT_EQ(caption, GetSysColor(COLOR_ACTIVECAPTION));
}

// A second dialog from the first one's Help button: the first is its disabled owner, and gets
// the focus back where it was once the second has ended.
TEST(DialogBox, NestedDialogGivesTheFocusBack) {
  DialogRun run(Form());
  std::vector<bool> outerEnabled;
  run.OnMessage([&](HWND dlg, UINT msg, WPARAM wParam, LPARAM) -> std::optional<BOOL> {
    if (msg == WM_COMMAND && wParam == kHelp) {
      platform::kernel::DialogTemplate inner = dialog_fixture::Dialog(
          20, 20, 80, 40,
          {Control("button", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 20, 20, 40, 14)});
      // This call blocks the outer procedure until the inner dialog has ended, and the steps
      // scheduled after Alt+H run inside its loop. The step that looks at the outer dialog
      // therefore records false first, and the line after this call records true.
      platform::user::DialogBoxFromTemplate(
          HINSTANCE(), inner, dlg,
          [](HWND d, UINT m, WPARAM w, LPARAM) -> BOOL {
            if (m == WM_COMMAND) EndDialog(d, w);
            return m == WM_INITDIALOG || m == WM_COMMAND;
          },
          MSGF_DIALOGBOX);
      outerEnabled.push_back(IsWindowEnabled(dlg));
      return TRUE;
    }
    return std::nullopt;
  });
  run.Type("ab");
  // The mnemonic clicks Help but leaves the focus in the field, so that is where it must be again
  // at the end.
  run.KeyWith(VK_MENU, 'H', 'h');
  run.Then([&] { outerEnabled.push_back(IsWindowEnabled(run.dialog())); });
  run.Key(VK_RETURN, '\r');  // ends the inner dialog
  int focus = 0;
  run.Then([&] {
    focus = run.FocusId();
    EndDialog(run.dialog(), 0);
  });
  run.Run();
  EXPECT_EQ(outerEnabled, (std::vector<bool>{false, true}));
  EXPECT_EQ(focus, kField);
}

}  // namespace
