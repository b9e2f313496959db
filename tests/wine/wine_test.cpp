// The Windows build, quarbel.scr, under Wine on an Xvfb of each test's own, as a second opinion
// on the Linux build: the walk matches the Linux recorder's frames; the dialogs have the Linux
// build's controls on the same pixels and answer the same keys in the same way (dialog_probe.exe
// describes the Windows build's, linux_dialogs the Linux build's) and set the same password into
// the same bytes of control.ini; the preview stays inside its window; and bad command lines end
// cleanly. The tests share one Wine prefix (made by the ctest fixture) and run one at a time;
// each ends every Wine process of the prefix when it is done.
//
// With QUARBEL_PICTURES=DIR set, the screenshots that the tests look at are written there.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/png.h"
#include "process_outcome.h"
#include "temp_dir.h"
#include "walk_on_screen.h"
#include "x11_test_support.h"

namespace {

namespace fs = std::filesystem;
using test_support::Outcome;
using x11test::ChildProcess;
using x11test::PollUntil;
using x11test::Screenshot;
using x11test::XvfbServer;

constexpr int kWidth = 400;
constexpr int kHeight = 300;

std::string TestName() {
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  return std::string(test->test_suite_name()) + "." + test->name();
}

void Keep(const Screenshot& shot, const std::string& step) {
  const char* dir = std::getenv("QUARBEL_PICTURES");
  if (!dir || !*dir) return;
  platform::app::WritePng((fs::path(dir) / (TestName() + "-" + step + ".png")).string(), shot.width,
                          shot.height, shot.pixels.data());
}

// The path of a file of this system as Wine's programs name it, on its drive Z:.
std::string WindowsPath(std::string path) {
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return "Z:" + path;
}

bool Exited(std::optional<int> status, int code) {
  return status && WIFEXITED(*status) && WEXITSTATUS(*status) == code;
}

// xdotool on the test's server, as a user's keys and the window manager's requests.
bool Xdo(const std::string& display, std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), x11test::FindTool("xdotool"));
  x11test::ChildProcess tool(arguments, {"DISPLAY=" + display}, "");
  return Outcome(tool.Wait()) == "exit status 0";
}

bool XdoKeys(const std::string& display, const std::vector<std::string>& keys) {
  std::vector<std::string> arguments = {"key", "--delay", "30"};
  arguments.insert(arguments.end(), keys.begin(), keys.end());
  return Xdo(display, arguments);
}

class Wine : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(x11test::FindTool("xdotool").empty())
        << "xdotool is not installed (Debian package xdotool)";
    ASSERT_TRUE(server_.Running()) << server_.error();
    server_.PaintRoot(walktest::Desktop);
    ASSERT_TRUE(Xdo(server_.name(), {"mousemove", "0", "0"}));
    std::error_code ignored;
    fs::remove_all(UserFolder(), ignored);
  }

  void TearDown() override {
    ChildProcess stop({WINESERVER_PROGRAM, "-k"}, WineEnvironment(), "");
    stop.Wait();
  }

  std::vector<std::string> WineEnvironment() const {
    return {"DISPLAY=" + server_.name(), "WINEPREFIX=" WINE_PREFIX, "WINEDEBUG=-all",
            "WINEDLLOVERRIDES=mscoree,mshtml="};
  }

  // A Windows program of the Windows build under Wine.
  std::unique_ptr<ChildProcess> Run(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv = {WINE_PROGRAM};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    auto process = std::make_unique<ChildProcess>(
        argv, WineEnvironment(), output_.path() / ("wine-" + std::to_string(++runs_) + ".txt"));
    EXPECT_TRUE(process->Started());
    return process;
  }

  // A window manager on the server. Without one, Wine waits two seconds for it whenever a window
  // of its own goes.
  std::unique_ptr<ChildProcess> StartWindowManager() {
    const std::string openbox = x11test::FindTool("openbox");
    if (openbox.empty()) {
      ADD_FAILURE() << "openbox is not installed (Debian package openbox)";
      return nullptr;
    }
    auto manager = std::make_unique<ChildProcess>(
        std::vector<std::string>{openbox, "--sm-disable"},
        std::vector<std::string>{"DISPLAY=" + server_.name()}, output_.path() / "openbox.txt");
    if (!PollUntil([&] { return server_.ManagerReady(); })) {
      ADD_FAILURE() << "openbox does not start";
      return nullptr;
    }
    return manager;
  }

  // The Linux build on the same server, with a Windows directory of the test's own.
  std::unique_ptr<ChildProcess> RunLinux(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv = {QUARBEL_BINARY};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    auto process = std::make_unique<ChildProcess>(
        argv,
        std::vector<std::string>{"DISPLAY=" + server_.name(),
                                 "QUARBEL_WINDIR=" + windir_.path().string()},
        output_.path() / ("linux-" + std::to_string(++runs_) + ".txt"));
    EXPECT_TRUE(process->Started());
    return process;
  }

  // %APPDATA%\Quarbel of the prefix's user.
  static fs::path UserFolder() {
    for (const fs::directory_entry& user : fs::directory_iterator(WINE_PREFIX "/drive_c/users")) {
      if (user.path().filename() != "Public") return user.path() / "AppData/Roaming/Quarbel";
    }
    return {};
  }

  // Waits for a top-level window whose title is `title`, and gives it the keyboard focus.
  bool Focus(const std::string& title) {
    return PollUntil([&] {
      return Xdo(server_.name(),
                 {"search", "--onlyvisible", "--name", "^" + title + "$", "windowfocus", "--sync"});
    });
  }
  // Gives the keyboard focus to the Windows build's saver window, which has no title.
  bool FocusSaver() {
    return PollUntil([&] {
      return Xdo(server_.name(), {"search", "--onlyvisible", "--classname", "^quarbel\\.scr$",
                                  "windowactivate", "--sync"});
    });
  }
  bool Shown(const std::string& title) {
    return Xdo(server_.name(), {"search", "--onlyvisible", "--name", "^" + title + "$"});
  }
  bool Keys(const std::vector<std::string>& keys) { return XdoKeys(server_.name(), keys); }
  bool Type(const std::string& text) {
    return Xdo(server_.name(), {"type", "--delay", "30", text});
  }

  // The keys that set a first password in the configuration dialog and switch protection on:
  // Kenn&wortschutz, &Kennwort einstellen, the new password twice (Tab between the two
  // fields), OK there and OK in the configuration dialog. The Windows build's dialogs take keys
  // only once Wine has them in front.
  void SetPassword(const std::string& password, bool windows) {
    const auto focus = [&](const std::string& caption) {
      return windows ? FocusWine(caption) : Focus(TitlePattern(caption));
    };
    ASSERT_TRUE(focus("Quarbel")) << "no configuration dialog";
    ASSERT_TRUE(Keys({"alt+w", "alt+k"}));
    ASSERT_TRUE(focus(kChangePassword)) << "no change-password dialog";
    ASSERT_TRUE(Type(password));
    ASSERT_TRUE(Keys({"Tab"}));
    ASSERT_TRUE(Type(password));
    ASSERT_TRUE(Keys({"Return"}));
    ASSERT_TRUE(focus("Quarbel"));
    ASSERT_TRUE(Keys({"Return"}));
  }

  // The change-password dialog's caption, "Kennwortänderung" in Windows ANSI.
  static constexpr char kChangePassword[] = "Kennwort\xE4nderung";

  // Waits until the Windows build's dialog in front has this caption, as Wine sees it: keys that
  // come before Wine has taken the focus in are lost.
  bool WineInFront(const std::string& caption) {
    return PollUntil([&] { return WineDialog().starts_with("\"" + caption + "\""); });
  }
  bool FocusWine(const std::string& caption) {
    return Focus(TitlePattern(caption)) && WineInFront(caption);
  }

  // The Linux build's dialogs (linux_dialogs.cpp) before the first of the keys and after each,
  // then how the program ended ("status N", or "running").
  std::vector<std::string> LinuxDialogs(const std::string& commandLine,
                                        const std::vector<std::string>& keys) {
    std::vector<std::string> argv = {LINUX_DIALOGS, commandLine};
    argv.insert(argv.end(), keys.begin(), keys.end());
    const fs::path output = output_.path() / ("linux-" + std::to_string(++runs_) + ".txt");
    ChildProcess program(argv, {"QUARBEL_WINDIR=" + windir_.path().string()}, output);
    EXPECT_TRUE(Exited(program.Wait(), 0)) << Outcome(program.Wait());
    std::vector<std::string> dialogs;
    const std::string text = x11test::ReadFile(output);
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = std::min(text.find("\n\n", at), text.size());
      dialogs.push_back(text.substr(at, end + 2 - at));
      at = end + 2;
    }
    return dialogs;
  }

  // The Windows build's dialog in front, as dialog_probe.exe, which watches it from the first
  // call on, last described it; "" before its first description.
  std::string WineDialog() {
    const fs::path output = output_.path() / "probe.txt";
    if (!probe_) {
      probe_ = std::make_unique<ChildProcess>(std::vector<std::string>{WINE_PROGRAM, DIALOG_PROBE},
                                              WineEnvironment(), output);
    }
    const std::string text = x11test::ReadFile(output);
    const std::size_t end = text.rfind("\n\n");
    if (end == std::string::npos) return "";
    const std::size_t before = text.rfind("\n\n", end - 1);
    const std::size_t start = before == std::string::npos ? 0 : before + 2;
    return text.substr(start, end + 2 - start);
  }

  // Presses the keys in the Windows build's dialogs, each in the window that the Linux build
  // had in front, and expects the Windows build's dialog in front to become the Linux build's
  // after each, as long as the Linux build ran. `linux` is what LinuxDialogs gave for the keys.
  void SameDialogs(const std::vector<std::string>& keys, const std::vector<std::string>& linux) {
    ASSERT_GT(linux.size(), keys.size()) << "the Linux build ended before its last key";
    const std::size_t shown = linux.size() - 1;  // the last is how the program ended
    std::string pressed = "at the start", focused;
    for (std::size_t i = 0; i <= keys.size(); ++i) {
      if (i > 0) {
        const std::string& before = linux[i - 1];
        const std::string title =
            before.front() == '"' ? before.substr(1, before.find('"', 1) - 1) : "";
        if (title != focused) {
          ASSERT_TRUE(title.empty() ? FocusSaver() : Focus(TitlePattern(title)));
        }
        focused = title;
        const std::string& key = keys[i - 1];
        ASSERT_TRUE(key.starts_with("type:") ? Type(key.substr(5)) : Keys({key}));
        pressed = (i == 1 ? "after " : pressed + ", ") + key;
      }
      if (i == shown) break;
      std::string wine;
      PollUntil([&] { return (wine = WineDialog()) == linux[i]; }, std::chrono::seconds(10));
      ASSERT_EQ(wine, linux[i]) << pressed;
    }
  }

  // A pattern for xdotool's search that matches the title, whatever encoding its letters beyond
  // ASCII have.
  static std::string TitlePattern(const std::string& title) {
    std::string pattern;
    for (unsigned char c : title) {
      if (c >= 0x80) {
        if (!pattern.ends_with(".*")) pattern += ".*";
      } else {
        if (std::string_view(".[]()*+?^$\\|{}").find(static_cast<char>(c)) !=
            std::string_view::npos) {
          pattern += '\\';
        }
        pattern += static_cast<char>(c);
      }
    }
    return pattern;
  }

  XvfbServer server_{kWidth, kHeight};
  test_support::TempDir windir_;
  test_support::TempDir output_;
  std::unique_ptr<ChildProcess> probe_;
  int runs_ = 0;
};

Screenshot FromPicture(const platform::app::Picture& picture) {
  return {picture.width, picture.height, picture.pixels};
}

// Pixels of `shot` that differ from `frame`.
int Differences(const Screenshot& shot, const Screenshot& frame) {
  int wrong = 0;
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      if (shot.At(x, y) != frame.At(x, y)) ++wrong;
    }
  }
  return wrong;
}

// The walk under Wine, shot at intervals over a whole pass, the wrap to black and the start of
// the next one: each shot is the Linux recorder's frame with the same picture edge (or the black
// frame where there is none), pixel for pixel, the prompt in the system font included. A shot
// may catch Wine between two updates of the screen; such shots are few, and the next one matches
// again.
TEST_F(Wine, WalkMatchesTheRecordersFrames) {
  const auto manager = StartWindowManager();
  ASSERT_TRUE(manager);
  std::vector<std::uint32_t> desktop;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) desktop.push_back(walktest::Desktop(x, y));
  }
  const fs::path desktopFile = output_.path() / "desktop.png";
  ASSERT_TRUE(platform::app::WritePng(desktopFile.string(), kWidth, kHeight, desktop.data()));
  const fs::path frames = output_.path() / "frames";
  const int frameCount = kWidth / 5 + 10;
  auto recorder = RunLinux({"--record", frames.string(), "--frames", std::to_string(frameCount),
                            "--size", std::to_string(kWidth) + "x" + std::to_string(kHeight),
                            "--desktop", desktopFile.string(), "/s"});
  ASSERT_TRUE(Exited(recorder->Wait(), 0));

  // The recorded frames by where the picture's edge stands; -1 for the black screen.
  std::map<int, Screenshot> byEdge;
  for (int i = 0; i <= frameCount; ++i) {
    char name[32];
    std::snprintf(name, sizeof(name), "frame-%04d.png", i);
    std::string error;
    const auto picture = platform::app::ReadPng((frames / name).string(), error);
    ASSERT_TRUE(picture) << error;
    const Screenshot frame = FromPicture(*picture);
    byEdge.emplace(walktest::PictureEdge(frame).value_or(-1), frame);
  }

  auto saver = Run({QUARBEL_SCR, "/s"});
  // The walk has begun once the picture's edge has left column 0, where the desktop has it.
  ASSERT_TRUE(PollUntil([&] { return walktest::PictureEdge(server_.Shoot()).value_or(0) > 0; }))
      << "the walk does not begin";

  int matched = 0, torn = 0;
  std::optional<int> last;
  bool wrapped = false;
  // A shot every few milliseconds, at most 5000: a pass and the start of the next one take some
  // 6 seconds, and a fast machine must not run out of shots before.
  for (int shots = 0; !(wrapped && last && *last < kWidth - 100) && shots < 5000; ++shots) {
    if (shots > 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const Screenshot shot = server_.Shoot();
    const int edge = walktest::PictureEdge(shot).value_or(-1);
    const auto frame = byEdge.find(edge);
    ASSERT_NE(frame, byEdge.end()) << "no recorded frame has the picture's edge at " << edge;
    const int wrong = Differences(shot, frame->second);
    if (wrong == 0) {
      ++matched;
    } else {
      ++torn;
      Keep(shot, "torn-" + std::to_string(torn));
    }
    if (edge < 0 || (last && edge > *last)) wrapped = true;
    if (edge != last.value_or(-2) && edge % 100 == 0) Keep(shot, "edge-" + std::to_string(edge));
    if (edge >= 0) last = edge;
  }
  EXPECT_TRUE(wrapped) << "the walk did not start again";
  EXPECT_GE(matched, 20);
  EXPECT_LE(torn * 5, matched) << torn << " of " << matched + torn << " shots match no frame";

  ASSERT_TRUE(Keys({"space"}));
  EXPECT_TRUE(Exited(saver->Wait(), 0)) << Outcome(saver->Wait());
}

// The same keys in the Linux build's dialogs and in the Windows build's give the same bytes of
// control.ini, a password with characters that the scramble moves outside ASCII included.
TEST_F(Wine, SettingAPasswordStoresTheSameFileAsTheLinuxBuild) {
  const std::string password = "Geheim7";

  auto linux = RunLinux({"/c"});
  SetPassword(password, false);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(Exited(linux->Wait(), 1)) << Outcome(linux->Wait());
  const std::string expected = x11test::ReadFile(windir_.path() / "control.ini");
  ASSERT_NE(expected.find("PWProtected=1"), std::string::npos) << expected;

  auto windows = Run({QUARBEL_SCR, "/c"});
  SetPassword(password, true);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(Exited(windows->Wait(), 1)) << Outcome(windows->Wait());
  EXPECT_EQ(x11test::ReadFile(UserFolder() / "control.ini"), expected);
}

// The configuration dialog and the change-password dialog under Wine are the Linux build's: the
// same controls on the same pixels, the same focus at the start and after each key, the same
// check box, enabled controls and field texts; and the password that they set is stored in the
// same bytes.
TEST_F(Wine, ConfigurationDialogsAreTheLinuxBuilds) {
  const std::vector<std::string> keys = {
      // Tab round the configuration dialog and back, protection switched on by its mnemonic.
      "Tab", "Tab", "Tab", "shift+Tab", "alt+w", "Tab",
      // A first password: the mnemonics of the fields (the old one's is off), Tab round.
      "alt+k", "alt+a", "alt+k", "alt+n", "type:Geheim7", "Tab", "type:Geheim7", "Tab", "Tab",
      "Tab", "Tab", "Return",
      // The password changed: the old one first, then the new fields, Tab round; Cancel.
      "alt+k", "type:Geheim7", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Escape",
      // OK stores the flag.
      "Return"};
  const std::vector<std::string> linux = LinuxDialogs("/c", keys);
  const auto manager = StartWindowManager();
  ASSERT_TRUE(manager);
  auto windows = Run({QUARBEL_SCR, "/c"});
  SameDialogs(keys, linux);
  if (HasFatalFailure()) return;
  EXPECT_EQ(linux.back(), "status 1\n");
  EXPECT_TRUE(Exited(windows->Wait(), 1)) << Outcome(windows->Wait());
  const std::string expected = x11test::ReadFile(windir_.path() / "control.ini");
  EXPECT_NE(expected.find("PWProtected=1"), std::string::npos) << expected;
  EXPECT_EQ(x11test::ReadFile(UserFolder() / "control.ini"), expected);
}

// The protected saver under Wine asks for the password as the Linux build does: a key brings the
// password dialog with the focus in its field, a wrong password the box that says so, whose OK
// goes back to the walk, and the right password ends the saver.
TEST_F(Wine, PasswordDialogsAreTheLinuxBuilds) {
  const std::vector<std::string> set = LinuxDialogs(
      "/c", {"alt+w", "alt+k", "type:Geheim7", "Tab", "type:Geheim7", "Return", "Return"});
  ASSERT_EQ(set.back(), "status 1\n") << "the Linux build set no password";
  fs::create_directories(UserFolder());
  fs::copy_file(windir_.path() / "control.ini", UserFolder() / "control.ini");

  const std::vector<std::string> keys = {"space", "type:falsch",  "Return", "Return",
                                         "space", "type:Geheim7", "Return"};
  const std::vector<std::string> linux = LinuxDialogs("/s", keys);
  const auto manager = StartWindowManager();
  ASSERT_TRUE(manager);
  auto windows = Run({QUARBEL_SCR, "/s"});
  ASSERT_TRUE(PollUntil([&] { return walktest::PictureEdge(server_.Shoot()).value_or(0) > 0; }))
      << "the walk does not begin";
  SameDialogs(keys, linux);
  if (HasFatalFailure()) return;
  EXPECT_EQ(linux.back(), "status 0\n");
  EXPECT_TRUE(Exited(windows->Wait(), 0)) << Outcome(windows->Wait());
}

// Where %APPDATA%\Quarbel cannot be made (a file has its name), OK in the configuration dialog
// says that nothing could be written, and the dialog stays for Cancel.
TEST_F(Wine, AnUnwritableFolderGetsAMessage) {
  const auto manager = StartWindowManager();
  ASSERT_TRUE(manager);
  fs::create_directories(UserFolder().parent_path());
  std::ofstream(UserFolder()) << "in the way\n";
  auto windows = Run({QUARBEL_SCR, "/c"});
  ASSERT_TRUE(FocusWine("Quarbel"));
  ASSERT_TRUE(Keys({"alt+w", "Return"}));
  ASSERT_TRUE(PollUntil([&] { return Shown("Quarbel") && !Shown("Kennwort.*"); }));
  ASSERT_TRUE(PollUntil([&] {
    return WineDialog().find("Cannot write to the file control.ini") != std::string::npos;
  })) << "no message";
  ASSERT_TRUE(Keys({"Return"}));
  ASSERT_TRUE(FocusWine("Quarbel"));
  ASSERT_TRUE(Keys({"Escape"}));
  EXPECT_TRUE(Exited(windows->Wait(), 1)) << Outcome(windows->Wait());
  EXPECT_TRUE(fs::is_regular_file(UserFolder()));
}

// F1 and Hilfe in the change-password dialog open the help window, which goes with the dialog.
// The help window takes the focus, so that a window manager gives it back to the dialog.
TEST_F(Wine, HelpOpensTheHelpWindow) {
  const auto manager = StartWindowManager();
  ASSERT_TRUE(manager);
  const auto activate = [&](const std::string& caption) {
    return PollUntil([&] {
             return Xdo(server_.name(),
                        {"search", "--onlyvisible", "--name", "^" + TitlePattern(caption) + "$",
                         "windowactivate", "--sync"});
           }) &&
           WineInFront(caption);
  };

  auto windows = Run({QUARBEL_SCR, "/c"});
  ASSERT_TRUE(activate("Quarbel"));
  ASSERT_TRUE(Keys({"alt+w", "alt+k"}));
  for (const char* key : {"F1", "alt+h"}) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(activate(kChangePassword));
    ASSERT_TRUE(Keys({key}));
    ASSERT_TRUE(PollUntil([&] { return Shown("Quarbel-Hilfe"); })) << "no help";
    Keep(server_.Shoot(), key);
    ASSERT_TRUE(activate(kChangePassword));
    ASSERT_TRUE(Keys({"Escape"}));
    ASSERT_TRUE(PollUntil([&] { return !Shown("Quarbel-Hilfe"); }))
        << "the help stays after the dialog";
    ASSERT_TRUE(activate("Quarbel"));
    ASSERT_TRUE(Keys({"alt+k"}));
  }
  ASSERT_TRUE(activate(kChangePassword));
  ASSERT_TRUE(Keys({"Escape"}));
  ASSERT_TRUE(activate("Quarbel"));
  ASSERT_TRUE(Keys({"Escape"}));
  EXPECT_TRUE(Exited(windows->Wait(), 1)) << Outcome(windows->Wait());
}

// The preview is a window inside the preview's window, and nothing of it shows elsewhere: no
// top-level window, no pixel outside; it ends with that window. (Wine does not show one
// process's drawing inside another process's window: what the preview draws is not seen here.)
TEST_F(Wine, PreviewStaysInsideItsWindowAndEndsWithIt) {
  constexpr int kLeft = 40, kTop = 40, kRight = 200, kBottom = 160;  // preview_host.cpp's
  auto host = Run({PREVIEW_HOST, WindowsPath(QUARBEL_SCR), "3000"});
  std::optional<Screenshot> shot;
  ASSERT_TRUE(PollUntil([&] {
    shot = server_.Shoot();
    return shot->At(kLeft, kTop) == 0xFFFFFF;
  })) << "no preview host";
  std::optional<int> status;
  while (!(status = host->Wait(std::chrono::seconds(0)))) {
    shot = server_.Shoot();
    int outside = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const bool inside = x >= kLeft && x < kRight && y >= kTop && y < kBottom;
        if (!inside && shot->At(x, y) != walktest::Desktop(x, y)) ++outside;
      }
    }
    ASSERT_EQ(outside, 0) << "pixels outside the preview's window changed";
  }
  Keep(*shot, "preview");
  EXPECT_TRUE(Exited(status, 0)) << "105: no preview window inside, 106: a top-level window, "
                                    "100: it did not end with its window; "
                                 << Outcome(status);
}

// Command lines that name no window: a preview of a window that is not there ends quietly; a
// switch without a window's number gets a message box and status 2.
TEST_F(Wine, CommandLinesWithoutAWindowEndCleanly) {
  const auto manager = StartWindowManager();
  ASSERT_TRUE(manager);
  auto preview = Run({QUARBEL_SCR, "/p", "123456"});
  EXPECT_TRUE(Exited(preview->Wait(), 0)) << Outcome(preview->Wait());

  for (const std::vector<std::string>& line :
       std::vector<std::vector<std::string>>{{"/c:garbage"}, {"/p"}, {"/a", "x"}}) {
    SCOPED_TRACE(line[0]);
    std::vector<std::string> arguments = {QUARBEL_SCR};
    arguments.insert(arguments.end(), line.begin(), line.end());
    auto windows = Run(arguments);
    ASSERT_TRUE(FocusWine("Quarbel")) << "no message box";
    ASSERT_TRUE(Keys({"Return"}));
    EXPECT_TRUE(Exited(windows->Wait(), 2)) << Outcome(windows->Wait());
  }
}

}  // namespace
