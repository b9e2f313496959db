// The help engine on the headless screen: WinHelp requests made while the configuration dialog
// runs, the help window they open, what the user does in it, and the requests that fail.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "case_name.h"
#include "dialog_test_support.h"
#include "gdi/screen_dc.h"
#include "kernel_test_support.h"
#include "scenario.h"
#include "scripted_input.h"
#include "user/help/help.h"
#include "user/system_menu.h"

namespace {

using dialog_test::ChildWithText;
using dialog_test::ClientOnScreen;
using dialog_test::ScreenPixels;
using dialog_test::TextOf;
using platform::user::kHelpWindowClass;
using scenario::Scenario;
using scripted_input::Steps;
using namespace std::string_literals;

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kGrey = 0xC0C0C0;
constexpr std::uint32_t kGreen = 0x008000;

// The help file that the build puts beside the program.
std::filesystem::path ShippedHelpFile() {
  return std::filesystem::path(QUARBEL_BINARY).parent_path() / "control.hlp";
}

// A topic area: the window's client area below the button bar and left of the scroll bar.
RECT TopicArea(HWND help) {
  RECT rc = ClientOnScreen(help);
  // The 40 pixels of the button bar are left out so that pictures of the same topic compare equal
  // even when a button has been enabled or greyed in between.
  rc.top += 40;
  // Without the scroll bar the area holds nothing but the topic, which the check for exactly two
  // colours relies on.
  rc.right -= GetSystemMetrics(SM_CXVSCROLL);
  return rc;
}

// A test first queues its steps and then calls Run, which plays them while the dialog is running;
// nothing in a step happens before that. The steps capture the test's locals by reference, so
// these have to live until Run returns. An ASSERT inside a step leaves only that step, and the
// later ones still follow.
class HelpWindowTest : public testing::Test {
 protected:
  // The steps are built on the scenario's display, so s_ has to stay declared before steps_.
  HelpWindowTest() : steps_(s_.Display()) {}

  void InstallShippedFile() const {
    std::filesystem::copy_file(ShippedHelpFile(), s_.WindowsDirectory() / "control.hlp");
  }
  // The name may contain a subdirectory, which the test has to create beforehand.
  void WriteHelpFile(const std::string& text, const std::string& name = "control.hlp") const {
    kernel_test::WriteBytes((s_.WindowsDirectory() / name).string(), text);
  }

  // Runs the configuration dialog with the steps, then ends it.
  int Run() {
    // Two Escapes in two steps, since one key closes one window: with the help window open the
    // first closes it and the second cancels the dialog. With no help window the first already
    // reaches the dialog. A test that leaves more windows open has to close them itself, or the
    // dialog would not end.
    steps_.Then([this] { scripted_input::Key(s_.Display(), VK_ESCAPE); }).Then([this] {
      scripted_input::Key(s_.Display(), VK_ESCAPE);
    });
    return s_.Run("/c");
  }

  // Gives a null handle when no help window is open, so tests use it both to find the window and
  // to check that it is gone.
  HWND Help() { return dialog_test::WindowOfClass(s_.Display(), kHelpWindowClass); }
  int HelpWindows() {
    return static_cast<int>(
        std::count_if(s_.Display().Windows().begin(), s_.Display().Windows().end(),
                      [](const auto& w) { return w.className == kHelpWindowClass; }));
  }

  Scenario s_;
  Steps steps_;
};

TEST_F(HelpWindowTest, ShowsTheTopicInAWindowOfItsOwn) {
  InstallShippedFile();
  HWND config;
  steps_
      .Then([&] {
        config = GetActiveWindow();
        EXPECT_EQ(WinHelp(config, "control.hlp", HELP_CONTEXT, 9000), TRUE);
      })
      .Then([&] {
        HWND help = Help();
        ASSERT_TRUE(help);
        EXPECT_EQ(TextOf(help), "Quarbel-Hilfe");
        EXPECT_EQ(GetActiveWindow(), help);
        EXPECT_EQ(GetFocus(), help);
        EXPECT_EQ(GetParent(help), HWND()) << "the help window is owned by no dialog";
        EXPECT_FALSE(GetWindowLong(help, GWL_STYLE) & WS_CHILD);
        const RECT client = ClientOnScreen(help);
        // One pixel in from the corner lies on the bar's ground, outside its buttons.
        EXPECT_EQ(s_.Pixel(client.left + 1, client.top + 1), kGrey) << "the button bar";
        // The topic in black on white, crisp: no other colours where the text is.
        const auto pixels = ScreenPixels(s_.Display(), TopicArea(help));
        const std::set<std::uint32_t> colours(pixels.begin(), pixels.end());
        // The sets must be equal, so a single smoothed letter edge fails the test. A jump would
        // add green; the first view of topic 9000 in the shipped file therefore has to stay
        // without one.
        EXPECT_EQ(colours, (std::set<std::uint32_t>{kWhite, kBlack}));
        // Text covers only a small part of its ground. This catches an area filled with black,
        // which the set of colours alone would let through.
        EXPECT_GT(std::count(pixels.begin(), pixels.end(), kWhite),
                  5 * std::count(pixels.begin(), pixels.end(), kBlack));
      });
  EXPECT_EQ(Run(), 1);
}

// The window cannot be sized, and shows it: a plain black border, no sizing frame, and a greyed
// "Größe ändern" that its mnemonic does not choose.
TEST_F(HelpWindowTest, KeepsItsSizeAndHasNoSizingFrame) {
  InstallShippedFile();
  RECT before{};
  steps_.Then([&] { WinHelp(GetActiveWindow(), "control.hlp", HELP_CONTEXT, 9000); })
      .Then([&] {
        HWND help = Help();
        ASSERT_TRUE(help);
        EXPECT_FALSE(platform::user::SystemCommandEnabled(help, SC_SIZE));
        EXPECT_TRUE(platform::user::SystemCommandEnabled(help, SC_MOVE));
        GetWindowRect(help, &before);
        const RECT client = ClientOnScreen(help);
        EXPECT_EQ(client.left - before.left, 1) << "a border of one line";
        EXPECT_EQ(before.bottom - client.bottom, 1);
        // Halfway down the client area, so that the two border pixels are read well away from the
        // caption. The right edge of a RECT is exclusive, hence the last column is right - 1.
        const int y = (client.top + client.bottom) / 2;
        EXPECT_EQ(s_.Pixel(before.left, y), kBlack);
        EXPECT_EQ(s_.Pixel(before.right - 1, y), kBlack);
        // Alt+Space opens the system menu; the next step presses the mnemonic of the greyed item.
        scripted_input::KeyWith(s_.Display(), VK_MENU, VK_SPACE, ' ');
      })
      .Then([&] { scripted_input::Key(s_.Display(), 'G', 'g'); })
      .Then([&] {
        // #32768 is the window class of menus. Choosing an item would have closed the menu, so its
        // being there shows that the key did nothing.
        EXPECT_TRUE(dialog_test::WindowOfClass(s_.Display(), "#32768")) << "the menu stays open";
        scripted_input::Key(s_.Display(), VK_ESCAPE);
      })
      .Then([&] {
        // Width and height are compared rather than positions, as the window may be moved but not
        // sized.
        RECT after{};
        GetWindowRect(Help(), &after);
        EXPECT_EQ(after.right - after.left, before.right - before.left);
        EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
        scripted_input::Key(s_.Display(), VK_ESCAPE);
      });
  EXPECT_EQ(Run(), 1);
}

TEST_F(HelpWindowTest, ASecondRequestShowsItsTopicInTheSameWindow) {
  InstallShippedFile();
  HWND first;
  std::vector<std::uint32_t> passwordTopic;
  steps_.Then([&] { WinHelp(GetActiveWindow(), "control.hlp", HELP_CONTEXT, 9000); })
      .Then([&] {
        first = Help();
        // This picture is the reference for the whole test: the contents topic must differ from
        // it, and asking for topic 9000 again must give it back pixel for pixel.
        passwordTopic = ScreenPixels(s_.Display(), TopicArea(first));
        EXPECT_EQ(WinHelp(GetActiveWindow(), "control.hlp", HELP_INDEX, 0), TRUE);
      })
      .Then([&] {
        EXPECT_EQ(Help(), first);
        // The same handle alone would not show that no second window was opened beside the first.
        EXPECT_EQ(HelpWindows(), 1);
        EXPECT_NE(ScreenPixels(s_.Display(), TopicArea(first)), passwordTopic);
        EXPECT_EQ(WinHelp(GetActiveWindow(), "control.hlp", HELP_CONTEXT, 9000), TRUE);
      })
      .Then([&] {
        EXPECT_EQ(Help(), first);
        EXPECT_EQ(ScreenPixels(s_.Display(), TopicArea(first)), passwordTopic);
      });
  EXPECT_EQ(Run(), 1);
}

TEST_F(HelpWindowTest, HelpQuitClosesTheWindowAndFreesWhatItDrewWith) {
  InstallShippedFile();
  platform::gdi::ObjectCounts before;
  HWND help;
  steps_
      .Then([&] {
        // Counted before the request, so that everything the help window creates for drawing has
        // to be gone again when the counts are compared after HELP_QUIT.
        before = platform::gdi::LiveObjects();
        WinHelp(GetActiveWindow(), "control.hlp", HELP_CONTEXT, 9000);
      })
      .Then([&] {
        help = Help();
        ASSERT_TRUE(help);
        EXPECT_EQ(WinHelp(GetActiveWindow(), "control.hlp", HELP_QUIT, 0), TRUE);
      })
      .Then([&] {
        EXPECT_FALSE(IsWindow(help));
        EXPECT_FALSE(Help());
        EXPECT_EQ(platform::gdi::LiveObjects(), before);
        EXPECT_EQ(GetActiveWindow(), dialog_test::WindowTitled(s_.Display(), "Quarbel"));
        // Quitting needs neither a file name nor an open window; the caller gets TRUE all the
        // same.
        EXPECT_EQ(WinHelp(GetActiveWindow(), "", HELP_QUIT, 0), TRUE) << "with no window open";
      });
  EXPECT_EQ(Run(), 1);
}

using Setup = std::function<void(const std::filesystem::path& windir)>;

void NoFile(const std::filesystem::path&) {}
void Shipped(const std::filesystem::path& windir) {
  std::filesystem::copy_file(ShippedHelpFile(), windir / "control.hlp");
}
// The text is captured by value because the returned function is stored in the test's parameters
// and runs long after this call has ended.
Setup Written(std::string text) {
  return [text](const std::filesystem::path& windir) {
    kernel_test::WriteBytes((windir / "control.hlp").string(), text);
  };
}
void TooLarge(const std::filesystem::path& windir) {
  std::string text = ":topic 9000 Kennwort einstellen\nText\n";
  // Pads the file to one byte over the limit. Its first lines hold the topic that is asked for, so
  // a reader without the limit would open the window and fail the test.
  text.resize(platform::user::kMaxHelpFileSize + 1, 'x');
  kernel_test::WriteBytes((windir / "control.hlp").string(), text);
}
void DirectoryInItsPlace(const std::filesystem::path& windir) {
  std::filesystem::create_directory(windir / "control.hlp");
}

struct FailedRequest {
  const char* name;
  Setup setUp;
  const char* file;
  UINT command;
  DWORD data;
};

void PrintTo(const FailedRequest& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in that base a second time.
class FailedRequests : public HelpWindowTest, public testing::WithParamInterface<FailedRequest> {};

TEST_P(FailedRequests, OpenNoWindow) {
  // The file is put in place before Run, so it is there when the step makes its request.
  GetParam().setUp(s_.WindowsDirectory());
  steps_
      .Then([&] {
        EXPECT_EQ(WinHelp(GetActiveWindow(), GetParam().file, GetParam().command, GetParam().data),
                  FALSE);
      })
      .Then([&] {
        EXPECT_FALSE(Help());
        // The dialog is still the active window, so no message box came up either. That is the
        // difference from the FileProblems cases, where the engine speaks for itself and returns
        // TRUE.
        EXPECT_EQ(GetActiveWindow(), dialog_test::WindowTitled(s_.Display(), "Quarbel"));
      });
  EXPECT_EQ(Run(), 1);
}

// In each case the file itself can be read; what is wrong is its contents or the request. The
// cut-off file ends within topic 1 and so has no topic 9000, and the file with nothing but a
// comment has no first topic to serve as contents. The s suffix on the damaged file keeps its zero
// bytes.
INSTANTIATE_TEST_SUITE_P(
    Help, FailedRequests,
    testing::Values(FailedRequest{"NoSuchTopic", Shipped, "control.hlp", HELP_CONTEXT, 4711},
                    FailedRequest{"NoFileName", Shipped, "", HELP_CONTEXT, 9000},
                    FailedRequest{"NullFileName", Shipped, nullptr, HELP_CONTEXT, 9000},
                    FailedRequest{"CommandItDoesNotTake", Shipped, "control.hlp", 0x0004, 0},
                    FailedRequest{"Damaged", Written("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\x02\x80"s),
                                  "control.hlp", HELP_CONTEXT, 9000},
                    FailedRequest{"TruncatedBeforeTheTopic",
                                  Written(":title Quarbel-Hilfe\n:topic 1 Inh"), "control.hlp",
                                  HELP_CONTEXT, 9000},
                    FailedRequest{"ContentsOfAFileWithoutTopics", Written("; nichts\n"),
                                  "control.hlp", HELP_INDEX, 0}),
    case_name::CaseName());

// A file that is not there or cannot be read: the help engine says so itself, naming the file,
// in a box owned by the window that asked, and has then dealt with the request.
struct FileProblemCase {
  const char* name;
  Setup setUp;
  const char* file;
  std::string text;  // with WINDIR for the Windows directory
};

void PrintTo(const FileProblemCase& c, std::ostream* os) { *os << c.name; }

class FileProblems : public HelpWindowTest, public testing::WithParamInterface<FileProblemCase> {};

TEST_P(FileProblems, AreToldByTheHelpEngine) {
  GetParam().setUp(s_.WindowsDirectory());
  std::string expected = GetParam().text;
  // The Windows directory belongs to the scenario and is known only now, so the expected text
  // carries a placeholder of 6 letters. Only its first occurrence is replaced, which is enough for
  // texts that name it once at most.
  if (std::size_t at = expected.find("WINDIR"); at != std::string::npos) {
    expected.replace(at, 6, s_.WindowsDirectory().string());
  }
  HWND config{};
  BOOL result = FALSE;
  steps_
      .Then([&] {
        config = GetActiveWindow();
        // The result is stored and not checked until the box has been closed, because the next
        // step looks at the box while the request is still being dealt with.
        result = WinHelp(config, GetParam().file, HELP_CONTEXT, 9000);
      })
      .Then([&] {
        HWND box = GetActiveWindow();
        EXPECT_NE(box, config);
        EXPECT_EQ(TextOf(box), "Help");
        // 0xFFFF is the identifier of the message box's text control.
        EXPECT_EQ(TextOf(GetDlgItem(box, 0xFFFF)), expected);
        EXPECT_FALSE(IsWindowEnabled(config)) << "the box is owned by the window that asked";
        scripted_input::Key(s_.Display(), VK_RETURN);
      })
      .Then([&] {
        EXPECT_EQ(result, TRUE);
        EXPECT_FALSE(Help());
        EXPECT_EQ(GetActiveWindow(), config);
      });
  EXPECT_EQ(Run(), 1);
}

// A bare name that is not found gets the advice to copy the file into the Windows directory, while
// a path gets the advice to check the name. A file that is found but cannot be read is named with
// its full path, so the user sees which of the possible places was meant.
INSTANTIATE_TEST_SUITE_P(
    Help, FileProblems,
    testing::Values(
        FileProblemCase{"NoFile", NoFile, "control.hlp",
                        "Cannot find the Help file control.hlp.\n\nCopy it to WINDIR/control.hlp, "
                        "and then try again."},
        FileProblemCase{"PathToNothing", NoFile, "/nonexistent/control.hlp",
                        "Cannot find the Help file /nonexistent/control.hlp.\n\nCheck the file "
                        "name, and then try again."},
        FileProblemCase{"TooLarge", TooLarge, "control.hlp",
                        "Cannot read the Help file WINDIR/control.hlp.\n\nCheck that it is a Help "
                        "file that you may read, and then try again."},
        FileProblemCase{"DirectoryInItsPlace", DirectoryInItsPlace, "control.hlp",
                        "Cannot read the Help file WINDIR/control.hlp.\n\nCheck that it is a Help "
                        "file that you may read, and then try again."}),
    case_name::CaseName());

TEST_F(HelpWindowTest, AFailedRequestLeavesTheOpenWindowAsItWas) {
  InstallShippedFile();
  std::vector<std::uint32_t> shown;
  steps_.Then([&] { WinHelp(GetActiveWindow(), "control.hlp", HELP_CONTEXT, 9000); })
      .Then([&] {
        shown = ScreenPixels(s_.Display(), TopicArea(Help()));
        // Two ways to fail while a window is open: a topic that the file lacks, and an empty name.
        // The empty name is not taken to mean the file already shown.
        EXPECT_EQ(WinHelp(GetActiveWindow(), "control.hlp", HELP_CONTEXT, 4711), FALSE);
        EXPECT_EQ(WinHelp(GetActiveWindow(), "", HELP_CONTEXT, 9000), FALSE);
      })
      .Then([&] {
        ASSERT_TRUE(Help());
        EXPECT_EQ(ScreenPixels(s_.Display(), TopicArea(Help())), shown);
      });
  EXPECT_EQ(Run(), 1);
}

TEST_F(HelpWindowTest, AFileNamedByItsPathAndItsOwnTitle) {
  // The directory has to exist before WriteHelpFile puts a file into it.
  std::filesystem::create_directory(s_.WindowsDirectory() / "hilfe");
  WriteHelpFile(":title Andere Hilfe\n:topic 5 F\xFCnf\nText\n", "hilfe/andere.hlp");
  WriteHelpFile(":topic 5 Ohne Titel\nText\n", "ohne.hlp");
  const std::string path = (s_.WindowsDirectory() / "hilfe/andere.hlp").string();
  steps_.Then([&] { WinHelp(GetActiveWindow(), "andere.hlp", HELP_CONTEXT, 5); })
      .Then([&] {
        // rfind with position 0 tests whether the text begins with the phrase; the rest of it
        // names the scenario's directory and is left out.
        EXPECT_EQ(TextOf(GetDlgItem(GetActiveWindow(), 0xFFFF))
                      .rfind("Cannot find the Help file andere.hlp.", 0),
                  0u)
            << "a bare name is not looked for in other directories";
        scripted_input::Key(s_.Display(), VK_RETURN);
      })
      .Then([&] {
        EXPECT_FALSE(Help());
        EXPECT_EQ(WinHelp(GetActiveWindow(), path.c_str(), HELP_CONTEXT, 5), TRUE);
      })
      .Then([&] {
        EXPECT_EQ(TextOf(Help()), "Andere Hilfe");
        // This file has no title line. The window must fall back to "Hilfe" and not keep the title
        // of the file shown before.
        EXPECT_EQ(WinHelp(GetActiveWindow(), "ohne.hlp", HELP_CONTEXT, 5), TRUE);
      })
      .Then([&] { EXPECT_EQ(TextOf(Help()), "Hilfe"); });
  EXPECT_EQ(Run(), 1);
}

struct CloseCase {
  const char* name;
  std::function<void(platform::display::HeadlessDisplay&)> close;
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class UserCloses : public HelpWindowTest, public testing::WithParamInterface<CloseCase> {};

// The closing key goes to whichever window is active, and that is the help window here. Afterwards
// the dialog must be active again, or the Escapes that Run adds would not reach it.
TEST_P(UserCloses, TheHelpWindow) {
  InstallShippedFile();
  steps_.Then([&] { WinHelp(GetActiveWindow(), "control.hlp", HELP_CONTEXT, 9000); })
      .Then([&] {
        ASSERT_TRUE(Help());
        GetParam().close(s_.Display());
      })
      .Then([&] {
        EXPECT_FALSE(Help());
        EXPECT_EQ(GetActiveWindow(), dialog_test::WindowTitled(s_.Display(), "Quarbel"));
      });
  EXPECT_EQ(Run(), 1);
  // The settings file stays empty because the dialog was cancelled. A closing key that also
  // reached the dialog's OK button would have left entries in it.
  EXPECT_EQ(s_.ReadIni(), "") << "the Esc that follows cancels the dialog";
}

// Alt+F4 is a single chord, while the last case goes through the system menu: Alt+Space opens it
// and S chooses the entry that closes the window.
INSTANTIATE_TEST_SUITE_P(
    Help, UserCloses,
    testing::Values(CloseCase{"Escape", [](auto& d) { scripted_input::Key(d, VK_ESCAPE); }},
                    CloseCase{"AltF4", [](auto& d) { scripted_input::KeyWith(d, VK_MENU, VK_F4); }},
                    CloseCase{"SystemMenuClose",
                              [](auto& d) {
                                scripted_input::KeyWith(d, VK_MENU, VK_SPACE, ' ');
                                scripted_input::Key(d, 'S', 's');
                              }}),
    case_name::CaseName());

TEST_F(HelpWindowTest, TheDialogGoesOnBesideIt) {
  InstallShippedFile();
  HWND config;
  steps_
      .Then([&] {
        config = GetActiveWindow();
        WinHelp(config, "control.hlp", HELP_CONTEXT, 9000);
      })
      .Then([&] {
        // Keys go to the help window, which has no use for Enter or Space.
        scripted_input::Key(s_.Display(), VK_RETURN);
        scripted_input::Key(s_.Display(), VK_SPACE, ' ');
      })
      .Then([&] {
        EXPECT_TRUE(IsWindow(config));
        EXPECT_TRUE(Help());
        // A mouse click reaches the dialog directly although the help window is active, which
        // shows that help does not disable it.
        scripted_input::ClickOn(s_.Display(), GetDlgItem(config, IDOK));
      });
  // Calls the scenario itself and not the fixture's Run, because OK ends the dialog and no Escapes
  // are needed. The help window is still open then and must not keep the program running.
  EXPECT_EQ(s_.Run("/c"), 1);
  EXPECT_NE(s_.ReadIni().find("PWProtected=0"), std::string::npos);
}

// The user, through a window manager, gives the keyboard to one of the windows while the help
// window is in front of the change-password dialog: the display names that window, which
// becomes the active one, in front with all of it drawn and its caption drawn active, and the
// next Escape is its own. The change-password dialog's Cancel quits the help that it started.
struct ActivationCase {
  const char* name;
  const char* given;   // the caption of the window given the keyboard; nullptr: none named
  const char* active;  // the caption of the window active then
  bool changePasswordAfterEscape;  // whether the change-password dialog is still open then
};

void PrintTo(const ActivationCase& c, std::ostream* os) { *os << c.name; }

class GivenTheKeyboard : public HelpWindowTest,
                         public testing::WithParamInterface<ActivationCase> {};

TEST_P(GivenTheKeyboard, TheWindowActivatedTakesTheNextEscape) {
  const ActivationCase& c = GetParam();
  InstallShippedFile();
  constexpr std::uint32_t kActiveCaption = 0x000080;
  constexpr char kChangePassword[] = "Kennwort\xE4nderung";
  const auto titled = [&](const char* caption) {
    return dialog_test::WindowTitled(s_.Display(), caption);
  };
  // Samples one pixel 30 to the right and 8 down from the window's corner. It has to hit the plain
  // ground of the caption; a caption text that reached this point would upset the colour checks.
  const auto captionColour = [&](HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    return s_.Pixel(r.left + 30, r.top + 8);
  };
  std::vector<std::uint32_t> shown;
  // Keyboard mnemonics lead from the configuration dialog to the change-password dialog and its
  // help, so here the program itself makes the request and not the test.
  steps_.KeyWith(VK_MENU, 'W', 'w')
      .KeyWith(VK_MENU, 'K', 'k')
      .KeyWith(VK_MENU, 'H', 'h')
      .Then([&] {
        ASSERT_TRUE(Help());
        ASSERT_EQ(GetActiveWindow(), Help());
        s_.Display().Inject({.kind = platform::display::InputEvent::Kind::FocusOut});
        // The event names a window by the number inside its handle, and 0 stands for none. In that
        // case the help window, active before, is expected to stay so.
        s_.Display().Inject({.kind = platform::display::InputEvent::Kind::FocusIn,
                             .window = c.given != nullptr ? titled(c.given).value : WORD{0}});
      })
      .Then([&] {
        const HWND active = titled(c.active);
        ASSERT_TRUE(active);
        EXPECT_EQ(GetActiveWindow(), active);
        // A dialog usually passes the focus on to one of its controls, so a child of the active
        // window counts as well.
        EXPECT_TRUE(GetFocus() == active || GetParent(GetFocus()) == active);
        EXPECT_EQ(captionColour(active), kActiveCaption);
        // Every other window has to show the inactive caption, so exactly one of the three looks
        // active at a time.
        for (HWND other : {titled("Quarbel"), titled(kChangePassword), Help()}) {
          if (other != active) {
            EXPECT_EQ(captionColour(other), kWhite) << TextOf(other);
          }
        }
        // What it shows is what it draws when asked to draw itself again.
        shown = ScreenPixels(s_.Display(), ClientOnScreen(active));
        // The picture is taken before the window is told to redraw. If a part that had been
        // covered was never painted, the redrawn window of the next step differs from it.
        InvalidateRect(active, nullptr, TRUE);
      })
      .Then([&] {
        EXPECT_EQ(ScreenPixels(s_.Display(), ClientOnScreen(titled(c.active))), shown)
            << "what came into view was not drawn";
        scripted_input::Key(s_.Display(), VK_ESCAPE);
      })
      .Then([&] {
        EXPECT_FALSE(Help());
        // In the first two cases Escape cancels the change-password dialog, which takes the help
        // window with it. In the third it closes the help window alone and the dialog stays; the
        // two Escapes from Run then end that dialog and the configuration dialog.
        EXPECT_EQ(titled(kChangePassword) != HWND(), c.changePasswordAfterEscape);
      });
  EXPECT_EQ(Run(), 1);
}

// The first two cases name different windows but expect the same active one.
INSTANTIATE_TEST_SUITE_P(
    Help, GivenTheKeyboard,
    testing::Values(ActivationCase{"TheChangePasswordDialog", "Kennwort\xE4nderung",
                                   "Kennwort\xE4nderung", false},
                    // The configuration dialog takes no input while the change-password dialog
                    // runs: that dialog is activated instead.
                    ActivationCase{"TheDisabledOwner", "Quarbel", "Kennwort\xE4nderung", false},
                    ActivationCase{"NoneNamed", nullptr, "Quarbel-Hilfe", true}),
    case_name::CaseName());

// A file whose contents lead to the topic by a jump.
constexpr char kJumpingFile[] =
    ":title Spr\xFCnge\n:topic 1 Inhalt\nZum Thema:\n:jump 9000 Das Thema\n"
    ":topic 9000 Das Thema\nText des Themas.\n";

// The middle of the first run of green pixels: the jump.
POINT GreenPixel(const Scenario& s, const RECT& area) {
  // Searches row by row, so the first hit is on the topmost row that has green. Three pixels
  // further right and down the point lies inside the line of text and not on its very edge.
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      if (s.Pixel(x, y) == kGreen)
        return POINT{static_cast<std::int16_t>(x + 3), static_cast<std::int16_t>(y + 3)};
    }
  }
  // No pixel of the screen has a negative position, so the caller can tell from x alone that
  // nothing green was found.
  return POINT{-1, -1};
}

TEST_F(HelpWindowTest, ContentsJumpsAndBack) {
  WriteHelpFile(kJumpingFile);
  HWND help;
  std::vector<std::uint32_t> topic;
  std::vector<std::uint32_t> contents;
  // Reads the window through the captured handle, which the first checking step sets; calling it
  // earlier would use an unset handle.
  auto shows = [&] { return ScreenPixels(s_.Display(), TopicArea(help)); };
  auto click = [&](const char* button) {
    HWND b = ChildWithText(help, button);
    ASSERT_TRUE(b) << button;
    scripted_input::ClickOn(s_.Display(), b);
  };
  steps_.Then([&] { WinHelp(GetActiveWindow(), "control.hlp", HELP_CONTEXT, 9000); })
      .Then([&] {
        help = Help();
        topic = shows();
        // The umlaut is written in octal because the "c" after it would be read as another digit
        // of a hex escape. Nothing has been visited before this topic, so there is nowhere to go
        // back to.
        EXPECT_FALSE(IsWindowEnabled(ChildWithText(help, "&Zur\374ck")));
        EXPECT_FALSE(IsWindowEnabled(ChildWithText(help, "&Suchen")));
        click("&Inhalt");
      })
      .Then([&] {
        contents = shows();
        EXPECT_NE(contents, topic);
        // If a button kept the focus, the keys for scrolling and closing would go to it and not to
        // the help window.
        EXPECT_EQ(GetFocus(), help) << "the buttons do not keep the focus";
        const POINT jump = GreenPixel(s_, TopicArea(help));
        ASSERT_GE(jump.x, 0) << "the jump is green";
        scripted_input::Click(s_.Display(), jump.x, jump.y);
      })
      .Then([&] {
        // Back retraces each move, not each distinct topic. The path so far is 9000, contents,
        // 9000; the first click on Back leads to the contents, the second to the first 9000, and
        // then the button is greyed because no earlier topic is left.
        EXPECT_EQ(shows(), topic);
        click("&Zur\374ck");
      })
      .Then([&] {
        EXPECT_EQ(shows(), contents);
        click("&Zur\374ck");
      })
      .Then([&] {
        EXPECT_EQ(shows(), topic);
        EXPECT_FALSE(IsWindowEnabled(ChildWithText(help, "&Zur\374ck")));
      });
  EXPECT_EQ(Run(), 1);
}

TEST_F(HelpWindowTest, ALongTopicScrolls) {
  InstallShippedFile();
  HWND help;
  std::vector<std::uint32_t> top;
  std::vector<std::uint32_t> pagedDown;
  std::vector<std::uint32_t> end;
  auto shows = [&] { return ScreenPixels(s_.Display(), TopicArea(help)); };
  steps_.Then([&] { WinHelp(GetActiveWindow(), "control.hlp", HELP_CONTEXT, 9000); })
      .Then([&] {
        help = Help();
        top = shows();
        const RECT client = ClientOnScreen(help);
        EXPECT_EQ(s_.Pixel(client.right - 8, (client.top + client.bottom) / 2), kGrey)
            << "a scroll bar beside the topic";
        scripted_input::Key(s_.Display(), VK_NEXT);
      })
      .Then([&] {
        pagedDown = shows();
        EXPECT_NE(pagedDown, top);
        // Home brings the thumb back to the top, which the click in the next step needs in order
        // to land below it.
        scripted_input::Key(s_.Display(), VK_HOME);
      })
      .Then([&] {
        EXPECT_EQ(shows(), top);
        // A click on the scroll bar's track below its thumb pages down too.
        const RECT client = ClientOnScreen(help);
        // Eight pixels in from the right is within the scroll bar, and 30 up from the bottom keeps
        // clear of the arrow at its lower end.
        scripted_input::Click(s_.Display(), client.right - 8, client.bottom - 30);
      })
      .Then([&] {
        // The same picture as after Page Down, so a click on the track and the key scroll by the
        // same amount.
        EXPECT_EQ(shows(), pagedDown);
        scripted_input::Key(s_.Display(), VK_UP);
      })
      .Then([&] {
        // One line up from the first page is neither that page nor the top, which shows that a
        // line is a smaller step than a page.
        EXPECT_NE(shows(), pagedDown);
        EXPECT_NE(shows(), top);
        scripted_input::Key(s_.Display(), VK_END);
      })
      .Then([&] {
        end = shows();
        EXPECT_NE(end, top);
        // Both a line and a page further are tried at the end, since each could overshoot in its
        // own way.
        scripted_input::Key(s_.Display(), VK_DOWN);
        scripted_input::Key(s_.Display(), VK_NEXT);
      })
      .Then([&] { EXPECT_EQ(shows(), end) << "not beyond the end"; });
  EXPECT_EQ(Run(), 1);
}

}  // namespace
