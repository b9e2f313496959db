// Message boxes on the headless screen, shown over the configuration dialog: the answers that
// keys and clicks give, the box's size and place, its owner, and its modal loop's filter code.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "case_name.h"
#include "dialog_test_support.h"
#include "gdi/screen_dc.h"
#include "scenario.h"
#include "scripted_input.h"

namespace {

using dialog_test::TextOf;
using platform::display::HeadlessDisplay;
using scenario::Scenario;
using scripted_input::ClickOn;
using scripted_input::Key;
using scripted_input::KeyWith;
using scripted_input::Steps;

// The types beyond MB_OKCANCEL, with Windows 3.1's values.
constexpr UINT kAbortRetryIgnore = 0x0002;
constexpr UINT kYesNoCancel = 0x0003;
constexpr UINT kYesNo = 0x0004;
constexpr UINT kRetryCancel = 0x0005;
// The id of a message box's text, as Windows gives it.
constexpr int kTextId = 0xFFFF;

constexpr std::uint32_t kWhite = 0xFFFFFF;

// Tests queue steps first and then call Run, which plays them against the running dialog.
// Expectations inside a step therefore see the state of that moment, and what a step captures by
// reference must outlive Run.
class MessageBoxTest : public testing::Test {
 protected:
  MessageBoxTest() : steps_(s_.Display()) {}

  // A step that shows a message box over the configuration dialog; the steps after it run while
  // the box is up.
  void Show(const char* text, const char* caption, UINT style) {
    // MessageBox returns only when the box has ended, so the steps queued after this one run
    // inside its modal loop, and result_ and ended_ change only once it is closed. The two string
    // pointers are kept as they are, so the text must live until Run returns.
    steps_.Then([this, text, caption, style] {
      owner_ = GetActiveWindow();
      result_ = MessageBox(owner_, text, caption, style);
      ++ended_;
    });
  }

  // Runs the configuration dialog with the steps, then cancels it.
  int Run() {
    // Queued last, when the boxes are closed, so this Escape goes to the dialog and not to a box.
    steps_.Then([this] { Key(s_.Display(), VK_ESCAPE); });
    return s_.Run("/c");
  }

  // Right only while a box is up: afterwards the active window is the dialog again.
  HWND Box() const { return GetActiveWindow(); }
  RECT RectOf(HWND hwnd) const {
    RECT rc;
    GetWindowRect(hwnd, &rc);
    return rc;
  }

  Scenario s_;
  Steps steps_;
  HWND owner_;
  int result_ = -1;
  int ended_ = 0;
};

using Input = std::function<void(HeadlessDisplay&)>;

Input Press(std::uint16_t vk, unsigned char ch = 0) {
  return [vk, ch](HeadlessDisplay& d) { Key(d, vk, ch); };
}
Input AltF4() {
  return [](HeadlessDisplay& d) { KeyWith(d, VK_MENU, VK_F4); };
}
// The button is looked up when the step runs, since it does not exist while the cases are being
// built.
Input ClickButton(int id) {
  return [id](HeadlessDisplay& d) { ClickOn(d, GetDlgItem(GetActiveWindow(), id)); };
}

struct AnswerCase {
  const char* name;
  UINT style;
  std::vector<Input> input;
  int answer;
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class Answers : public MessageBoxTest, public testing::WithParamInterface<AnswerCase> {};

TEST_P(Answers, AsTheUserChose) {
  Show("Weiter?", "Frage", GetParam().style);
  for (const Input& input : GetParam().input) {
    steps_.Then([this, input] {
      // Checked before each input, because a box that ended too early would let the remaining keys
      // fall through to the dialog. In YesNoIgnoresEscape, Escape must leave ended_ at 0 before N
      // is pressed and gives IDNO.
      ASSERT_EQ(ended_, 0) << "the box ended before all of the input";
      input(s_.Display());
    });
  }
  steps_.Then([this] {
    EXPECT_EQ(ended_, 1);
    EXPECT_EQ(result_, GetParam().answer);
  });
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(s_.ReadIni(), "") << "no key went on to the dialog";
}

// The letters come from the German button captions, such as J for "&Ja" and N for "&Nein". Where a
// case gives two inputs, the first must not end the box: in OkCancelTabThenEnter, Tab moves from
// OK to the cancel button and Enter then answers IDCANCEL; in YesNoCannotBeClosed, Alt+F4 does
// nothing and Enter answers IDYES.
INSTANTIATE_TEST_SUITE_P(
    MessageBox, Answers,
    testing::Values(
        AnswerCase{"OkByEnter", MB_OK, {Press(VK_RETURN)}, IDOK},
        AnswerCase{"OkBySpace", MB_OK, {Press(VK_SPACE, ' ')}, IDOK},
        AnswerCase{"OkByEscape", MB_OK, {Press(VK_ESCAPE)}, IDOK},
        AnswerCase{"OkByAltF4", MB_OK, {AltF4()}, IDOK},
        AnswerCase{"OkByClick", MB_OK | MB_ICONHAND, {ClickButton(IDOK)}, IDOK},
        AnswerCase{"OkCancelEnter", MB_OKCANCEL, {Press(VK_RETURN)}, IDOK},
        AnswerCase{"OkCancelEscape", MB_OKCANCEL, {Press(VK_ESCAPE)}, IDCANCEL},
        AnswerCase{
            "OkCancelTabThenEnter", MB_OKCANCEL, {Press(VK_TAB), Press(VK_RETURN)}, IDCANCEL},
        AnswerCase{"OkCancelAltF4", MB_OKCANCEL, {AltF4()}, IDCANCEL},
        AnswerCase{"OkCancelClickCancel", MB_OKCANCEL, {ClickButton(IDCANCEL)}, IDCANCEL},
        AnswerCase{"YesByMnemonic", kYesNo, {Press('J', 'j')}, IDYES},
        AnswerCase{"NoByMnemonic", kYesNo, {Press('N', 'n')}, IDNO},
        AnswerCase{"YesNoIgnoresEscape", kYesNo, {Press(VK_ESCAPE), Press('N', 'n')}, IDNO},
        AnswerCase{"YesNoCannotBeClosed", kYesNo, {AltF4(), Press(VK_RETURN)}, IDYES},
        AnswerCase{"YesNoCancelEscape", kYesNoCancel, {Press(VK_ESCAPE)}, IDCANCEL},
        AnswerCase{"YesNoCancelClickNo", kYesNoCancel, {ClickButton(IDNO)}, IDNO},
        AnswerCase{"RetryByMnemonic", kRetryCancel, {Press('W', 'w')}, IDRETRY},
        AnswerCase{"IgnoreByMnemonic", kAbortRetryIgnore, {Press('I', 'i')}, IDIGNORE},
        AnswerCase{"AbortRetryIgnoreIgnoresEscape",
                   kAbortRetryIgnore,
                   {Press(VK_ESCAPE), Press('A', 'a')},
                   IDABORT}),
    case_name::CaseName());

// Three steps follow the one that opens the box: the first looks at it and clicks the owner, the
// second finds it still open and answers it, the third checks that the owner is enabled and active
// again.
TEST_F(MessageBoxTest, DisablesItsOwnerWhileItRuns) {
  Show("Text", "Titel", MB_OKCANCEL);
  steps_
      .Then([this] {
        EXPECT_FALSE(IsWindowEnabled(owner_));
        EXPECT_EQ(TextOf(Box()), "Titel");
        EXPECT_EQ(GetParent(Box()), owner_);
        EXPECT_EQ(GetFocus(), GetDlgItem(Box(), IDOK));
        EXPECT_EQ(dialog_test::DefaultIdOf(Box()), IDOK);
        EXPECT_EQ(TextOf(GetDlgItem(Box(), IDOK)), "OK");
        EXPECT_EQ(TextOf(GetDlgItem(Box(), IDCANCEL)), "Abbrechen");
        // A click on the disabled owner does nothing.
        ClickOn(s_.Display(), GetDlgItem(owner_, IDOK));
      })
      .Then([this] {
        EXPECT_EQ(ended_, 0);
        Key(s_.Display(), VK_RETURN);
      })
      .Then([this] {
        EXPECT_TRUE(IsWindowEnabled(owner_));
        EXPECT_EQ(GetActiveWindow(), owner_);
      });
  EXPECT_EQ(Run(), 1);
}

TEST_F(MessageBoxTest, StandsInTheMiddleOfTheScreenSizedToItsText) {
  std::string words;
  for (int i = 0; i < 60; ++i) words += "Wort ";
  Show(words.c_str(), "Lang", MB_OK | MB_ICONHAND);
  steps_.Then([this] {
    const RECT box = RectOf(Box());
    EXPECT_NEAR((box.left + box.right) / 2, 320, 1);
    EXPECT_NEAR((box.top + box.bottom) / 2, 240, 1);
    const RECT text = RectOf(GetDlgItem(Box(), kTextId));
    // The text may take five eighths of the 640-pixel screen, which is 400 pixels. The 300
    // characters of words do not fit into that on one line, so at least three lines of 16 pixels,
    // 48 in all, are expected.
    EXPECT_LE(text.right - text.left, 640 * 5 / 8);
    EXPECT_GE(text.bottom - text.top, 3 * 16) << "the words wrap onto lines";
    EXPECT_GE(box.left, 0);
    EXPECT_LE(box.right, 640);
    Key(s_.Display(), VK_RETURN);
  });
  Show("Kurz", "Kurz", MB_OK);
  steps_.Then([this] {
    const RECT text = RectOf(GetDlgItem(Box(), kTextId));
    EXPECT_LT(text.right - text.left, 100) << "a short text makes a narrow box";
    EXPECT_EQ(text.bottom - text.top, 16);
    Key(s_.Display(), VK_RETURN);
  });
  EXPECT_EQ(Run(), 1);
}

TEST_F(MessageBoxTest, LineBreaksInTheTextStartNewLines) {
  std::vector<int> heights;
  // The loop only queues the steps; the three boxes open one after another in Run. The literals
  // outlive the loop, as Show needs.
  for (const char* text : {"Eins", "Eins\nZwei", "Eins\n\nZwei"}) {
    Show(text, "Zeilen", MB_OK);
    steps_.Then([this, &heights] {
      const RECT rc = RectOf(GetDlgItem(Box(), kTextId));
      heights.push_back(rc.bottom - rc.top);
      Key(s_.Display(), VK_RETURN);
    });
  }
  EXPECT_EQ(Run(), 1);
  // One line is 16 pixels high, and the empty line between two breaks counts too, so the last text
  // has three lines and 48 pixels.
  EXPECT_EQ(heights, (std::vector<int>{16, 32, 48}));
}

TEST_F(MessageBoxTest, WideEnoughForItsCaptionAndItsButtons) {
  const char* caption = "Eine sehr lange Titelzeile, viel breiter als der Text";
  Show("x", caption, kYesNoCancel);
  steps_.Then([this, caption] {
    HDC hdc = GetDC(HWND());
    // The extent packs the width into the low word and the height into the high word. A null
    // window gives the DC of the whole screen, which has to be released again.
    const int captionWidth = LOWORD(GetTextExtent(hdc, caption, lstrlen(caption)));
    ReleaseDC(HWND(), hdc);
    const RECT box = RectOf(Box());
    EXPECT_GT(box.right - box.left, captionWidth);
    const RECT client = dialog_test::ClientOnScreen(Box());
    const RECT yes = RectOf(GetDlgItem(Box(), IDYES));
    const RECT no = RectOf(GetDlgItem(Box(), IDNO));
    const RECT cancel = RectOf(GetDlgItem(Box(), IDCANCEL));
    EXPECT_EQ(yes.right - yes.left, cancel.right - cancel.left) << "one width for all";
    EXPECT_EQ(yes.top, cancel.top);
    EXPECT_LT(yes.right, no.left);
    EXPECT_LT(no.right, cancel.left);
    EXPECT_NEAR(yes.left - client.left, client.right - cancel.right, 1) << "centred";
    EXPECT_EQ(TextOf(GetDlgItem(Box(), IDYES)), "&Ja");
    EXPECT_EQ(TextOf(GetDlgItem(Box(), IDNO)), "&Nein");
    Key(s_.Display(), VK_ESCAPE);
  });
  EXPECT_EQ(Run(), 1);
}

struct IconCase {
  const char* name;
  UINT style;
  bool icon;
};

void PrintTo(const IconCase& c, std::ostream* os) { *os << c.name; }

class Icons : public MessageBoxTest, public testing::WithParamInterface<IconCase> {};

TEST_P(Icons, StandLeftOfTheText) {
  Show("Mit oder ohne Bild", "Bild", GetParam().style);
  steps_.Then([this] {
    const RECT client = dialog_test::ClientOnScreen(Box());
    const RECT text = RectOf(GetDlgItem(Box(), kTextId));
    // The strip from the client area's left edge to the text, reaching from its top to 16 pixels
    // below the text. Without an icon it must be all white.
    RECT left = client;
    left.right = text.left;
    left.bottom = text.bottom + 16;
    const auto pixels = dialog_test::ScreenPixels(s_.Display(), left);
    const bool drawn =
        std::any_of(pixels.begin(), pixels.end(), [](auto p) { return p != kWhite; });
    EXPECT_EQ(drawn, GetParam().icon);
    EXPECT_EQ(text.left - client.left > 40, GetParam().icon) << "the text makes room for it";
    Key(s_.Display(), VK_RETURN);
  });
  EXPECT_EQ(Run(), 1);
}

INSTANTIATE_TEST_SUITE_P(MessageBox, Icons,
                         testing::Values(IconCase{"Stop", MB_ICONHAND, true},
                                         IconCase{"Exclamation", MB_ICONEXCLAMATION, true},
                                         IconCase{"Information", MB_ICONASTERISK, true},
                                         IconCase{"Question", MB_ICONQUESTION, true},
                                         IconCase{"None", MB_OK, false}),
                         case_name::CaseName());

TEST_F(MessageBoxTest, WithoutCaptionItSaysFehler) {
  Show(nullptr, nullptr, MB_OK);
  steps_.Then([this] {
    EXPECT_EQ(TextOf(Box()), "Fehler");
    EXPECT_EQ(TextOf(GetDlgItem(Box(), kTextId)), "");
    Key(s_.Display(), VK_RETURN);
  });
  steps_.Then([this] { EXPECT_EQ(result_, IDOK); });
  EXPECT_EQ(Run(), 1);
}

TEST_F(MessageBoxTest, LeavesNoGdiObjectsBehind) {
  platform::gdi::ObjectCounts before;
  // Counted while the dialog already runs, so the dialog's own objects are in both counts and a
  // difference points to the box.
  steps_.Then([&before] { before = platform::gdi::LiveObjects(); });
  Show("Text", "Titel", MB_OKCANCEL | MB_ICONHAND);
  steps_.Then([this] { Key(s_.Display(), VK_ESCAPE); });
  steps_.Then([&before] { EXPECT_EQ(platform::gdi::LiveObjects(), before); });
  EXPECT_EQ(Run(), 1);
}

// What the message-filter hook sees: a hook of the test's own, above the program's, records
// each call and what the hooks below it answered.
struct FilterCall {
  std::int16_t code;
  HWND window;  // the top-level window that the message is for; 0 when it is gone
  UINT message;
  WPARAM wParam;
  LRESULT result;
};

// A hook is a plain function without a pointer to the test, so its records and the next hook have
// static storage; the test clears the records itself.
std::vector<FilterCall>& Calls() {
  static std::vector<FilterCall> calls;
  return calls;
}
FARPROC nextFilter;

LRESULT CALLBACK RecordingFilter(std::int16_t code, WPARAM wParam, LPMSG msg) {
  // The loop climbs from a control to its top-level window, so that a key sent to the OK button is
  // recorded under the box. It stops at the first window without WS_CHILD, because GetParent of a
  // box would go on to its owner.
  HWND window = msg->hwnd;
  while (window && (GetWindowLong(window, GWL_STYLE) & WS_CHILD) != 0) window = GetParent(window);
  if (!IsWindow(window)) window = HWND();
  const LRESULT result = DefHookProc(code, wParam, msg, &nextFilter);
  // A negative code is only passed on, as the hook convention asks, and not recorded.
  if (code >= 0) Calls().push_back({code, window, msg->message, msg->wParam, result});
  return result;
}

TEST_F(MessageBoxTest, ItsLoopShowsTheFilterHookItsOwnCodeAndF1GoesThrough) {
  HWND box;
  // Installed from a step, when the program is already running, so that it stands above the
  // program's own hook.
  steps_.Then([] { nextFilter = SetWindowsHook(WH_MSGFILTER, RecordingFilter); });
  Show("Text", "Titel", MB_OK);
  steps_
      .Then([&box] {
        box = GetActiveWindow();
        Calls().clear();
      })
      .Then([this] { Key(s_.Display(), VK_F1); })
      .Then([this] {
        EXPECT_EQ(ended_, 0);
        Key(s_.Display(), VK_RETURN);
      })
      .Then([] { UnhookWindowsHook(WH_MSGFILTER, RecordingFilter); });
  EXPECT_EQ(Run(), 1);

  int f1 = 0;
  for (const FilterCall& call : Calls()) {
    // Messages for other windows, such as the dialog after the box is closed, may carry another
    // code.
    if (call.window != box) continue;
    EXPECT_EQ(call.code, MSGF_MESSAGEBOX) << "message " << call.message;
    if (call.message == WM_KEYDOWN && call.wParam == VK_F1) {
      ++f1;
      EXPECT_EQ(call.result, 0) << "the program's hook leaves F1 in a message box alone";
    }
  }
  // Exactly one key press must have reached the hook; without this check, an empty record would
  // pass the loop above unnoticed.
  EXPECT_EQ(f1, 1);
}

}  // namespace
