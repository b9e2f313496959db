// The built program in saver mode on a headless sway of the test's own, driven by wtype and
// seen through grim: the walk on the output is the one that the headless recorder draws over
// the same picture, a key ends it, a protected saver keeps every key from other programs until
// the password, and a compositor that is missing, refuses the lock or goes away ends it with a
// status of its own.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>

#include "app/png.h"
#include "base/exit_status.h"
#include "process_outcome.h"
#include "stored_password.h"
#include "walk_on_screen.h"
#include "wayland_test_support.h"
#include "x11_test_support.h"

namespace {

using test_support::Outcome;
using x11test::ChildProcess;
using x11test::PollUntil;
using x11test::ReadFile;
using x11test::Screenshot;

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// The session's bindings: one closes the focused window, one runs a command that leaves a file
// in the session's home, one goes to another workspace.
constexpr const char* kBindings =
    "bindsym Mod1+F4 kill\n"
    "bindsym Mod4+Return exec touch \"$HOME/bound\"\n"
    "bindsym Mod4+2 workspace 2\n";

class SaverOnWayland : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string missing = waylandtest::MissingTools();
    if (!missing.empty())
      GTEST_SKIP() << "not installed: " << missing << " (tools/install-deps --tests)";
    const std::filesystem::path desktop = output_.path() / "desktop.png";
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) pixels.push_back(walktest::Desktop(x, y));
    }
    ASSERT_TRUE(platform::app::WritePng(desktop.string(), kWidth, kHeight, pixels.data()));
    sway_ = std::make_unique<waylandtest::HeadlessSway>(kWidth, kHeight, desktop, kBindings);
    ASSERT_TRUE(sway_->Running()) << sway_->error();
    windir_ = sway_->home() / "windows";
  }

  std::unique_ptr<ChildProcess> Start(const std::string& commandLine,
                                      const std::filesystem::path& windir) {
    return sway_->Start({QUARBEL_BINARY, commandLine}, {"QUARBEL_WINDIR=" + windir.string()},
                        output_.path() / ("quarbel-" + std::to_string(++started_) + ".txt"));
  }
  std::unique_ptr<ChildProcess> Start(const std::string& commandLine) {
    return Start(commandLine, windir_);
  }
  std::string Output(int run) const {
    return ReadFile(output_.path() / ("quarbel-" + std::to_string(run) + ".txt"));
  }

  void Protect(const std::filesystem::path& windir) {
    std::filesystem::create_directories(windir);
    std::ofstream(windir / "control.ini")
        << "[ScreenSaver.Quarbel]\nPWProtected=1\n"
        << "[ScreenSaver]\nPassword=" << test_support::StoredForm("Geheim") << "\n";
    // The program, as the session's user, makes its lock file there.
    if (geteuid() == 0) {
      ASSERT_EQ(chown(windir.c_str(), 65534, 65534), 0);
      ASSERT_EQ(chown((windir / "control.ini").c_str(), 65534, 65534), 0);
    }
  }

  // Waits until the saver's picture has come in by 60 columns or more on the output (by default
  // the only one); the screenshot.
  std::optional<Screenshot> WalkShown(const std::string& output = "", int scale = 1) {
    std::optional<Screenshot> shot;
    const bool shown = PollUntil([&] {
      shot = sway_->Shoot(output);
      if (!shot) return false;
      const std::optional<int> edge = walktest::PictureEdge(*shot, scale);
      return edge && *edge > 0 && *edge <= shot->width - 60;
    });
    return shown ? shot : std::nullopt;
  }

  // A dialog's active caption: a row of 150 dark blue pixels or more, wider than anything of the
  // man's.
  static bool CaptionShown(const Screenshot& shot) {
    for (int y = 0; y < shot.height; ++y) {
      int run = 0;
      for (int x = 0; x < shot.width; ++x) {
        run = shot.At(x, y) == 0x000080 ? run + 1 : 0;
        if (run >= 150) return true;
      }
    }
    return false;
  }

  // Waits until the password dialog is on the screen (its caption in the middle of the output),
  // or gone; false, with the screen saved for inspection, when it never is.
  // `limit`, when given, makes it a short look that may well find nothing.
  bool DialogShown(bool shown = true, std::optional<std::chrono::seconds> limit = std::nullopt) {
    std::optional<Screenshot> shot;
    const bool reached = PollUntil(
        [&] {
          shot = sway_->Shoot();
          return shot && CaptionShown(*shot) == shown;
        },
        limit.value_or(std::chrono::seconds(30)));
    if (!reached && shot && !limit) SaveForInspection(*shot);
    return reached;
  }

  // Adds an output, the next HEADLESS-N, and waits until it shows the desktop, when nothing
  // covers it; its name.
  std::string AddOutput(bool covered = false) {
    const std::string name = "HEADLESS-" + std::to_string(++outputs_);
    EXPECT_TRUE(sway_->Command("create_output"));
    EXPECT_TRUE(covered || PollUntil([&] {
                  const std::optional<Screenshot> shot = sway_->Shoot(name);
                  return shot && WalkProblems(*shot, 0, walktest::Desktop).empty();
                }))
        << name << " shows no desktop";
    return name;
  }

  // What of the screenshot right of `edge` is not `picture`'s first columns; empty when all is.
  static std::string WalkProblems(const Screenshot& shot, int edge,
                                  const std::function<std::uint32_t(int, int)>& picture) {
    int wrong = 0;
    for (int y = 0; y < shot.height; ++y) {
      for (int x = edge; x < shot.width; ++x) wrong += shot.At(x, y) != picture(x - edge, y);
    }
    return wrong == 0 ? std::string() : std::to_string(wrong) + " pixels are not the desktop's";
  }

  // Waits until each of the outputs shows the walk drawn right over its desktop; over whatever
  // picture the last one had when it was taken, when `lastNew`: it has just come.
  void EachShowsAWalk(const std::vector<std::string>& outputs, bool lastNew = false) {
    for (const std::string& output : outputs) {
      std::optional<Screenshot> shot;
      std::string problems;
      const bool right = PollUntil([&] {
        shot = WalkShown(output);
        if (!shot) {
          problems = "no walk";
          return false;
        }
        const int edge = *walktest::PictureEdge(*shot);
        const auto taken = [&](int x, int y) { return shot->At(edge + x, y); };
        const bool any = lastNew && output == outputs.back();
        problems =
            any ? walktest::WalkProblems(*shot, edge, taken) : walktest::WalkProblems(*shot, edge);
        return problems.empty();
      });
      if (!right && shot) SaveForInspection(*shot);
      EXPECT_TRUE(right) << output << ": " << problems << Output(started_);
    }
  }

  // foot, which has the keyboard focus and writes every key it gets into `typed`, once it has made
  // that file.
  std::unique_ptr<x11test::ChildProcess> StartSpyTerminal(const std::filesystem::path& typed) {
    auto spy = sway_->Start({"foot", "sh", "-c", "stty raw -echo; exec cat > " + typed.string()},
                            {}, output_.path() / "foot.txt");
    EXPECT_TRUE(PollUntil([&] { return std::filesystem::exists(typed); }))
        << ReadFile(output_.path() / "foot.txt");
    return spy;
  }

  void SaveForInspection(const Screenshot& shot) {
    std::string name = std::string("e2e_wayland_") +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png";
    std::replace(name.begin(), name.end(), '/', '_');
    platform::app::WritePng(name, shot.width, shot.height, shot.pixels.data());
    ADD_FAILURE() << "the screen is in " << std::filesystem::absolute(name);
  }

  test_support::TempDir output_;
  std::unique_ptr<waylandtest::HeadlessSway> sway_;
  std::filesystem::path windir_;
  int started_ = 0;
  int outputs_ = 1;
};

// The recorder's frames over the same picture: the one whose picture edge stands where the
// output's does shows the same pixels wherever the walk fixes them (below the blinking prompt).
TEST_F(SaverOnWayland, TheWalkOnTheOutputIsTheOneTheRecorderDraws) {
  auto saver = Start("/s");
  std::optional<Screenshot> shot = WalkShown();
  ASSERT_TRUE(shot) << "no walk on the output: " << Output(1);
  ASSERT_TRUE(PollUntil([&] {
    shot = sway_->Shoot();
    return shot && walktest::NonBlack(*shot, 0, kHeight - 190, kWidth, kHeight) > 1000;
  })) << "no man at the bottom";
  const int edge = *walktest::PictureEdge(*shot);

  const std::filesystem::path frames = output_.path() / "frames";
  ChildProcess recorder({QUARBEL_BINARY, "--record", frames.string(), "--frames", "200", "--size",
                         "640x480", "--desktop", (output_.path() / "desktop.png").string(), "/s"},
                        {"QUARBEL_WINDIR=" + (output_.path() / "recorder").string()},
                        output_.path() / "recorder.txt");
  ASSERT_EQ(Outcome(recorder.Wait()), "exit status 0") << ReadFile(output_.path() / "recorder.txt");
  std::optional<platform::app::Picture> match;
  for (int i = 0; !match; ++i) {
    const std::string number = std::to_string(i);
    const std::filesystem::path file =
        frames / ("frame-" + std::string(4 - number.size(), '0') + number + ".png");
    if (!std::filesystem::exists(file)) break;
    std::string error;
    auto frame = platform::app::ReadPng(file.string(), error);
    ASSERT_TRUE(frame) << error;
    const Screenshot recorded{frame->width, frame->height, frame->pixels};
    if (walktest::PictureEdge(recorded) == edge) match = std::move(frame);
  }
  ASSERT_TRUE(match) << "no recorded frame has the picture's edge at " << edge;
  int wrong = 0;
  for (int y = walktest::kClearTop; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) wrong += shot->At(x, y) != match->pixels[y * kWidth + x];
  }
  EXPECT_EQ(wrong, 0) << "pixels differ from the recorder's frame";
  if (wrong != 0) SaveForInspection(*shot);
}

// A movement of the pointer by more than a few pixels ends an unprotected saver, as a click does.
TEST_F(SaverOnWayland, ThePointerEndsAnUnprotectedSaver) {
  for (const bool click : {false, true}) {
    auto saver = Start("/s");
    ASSERT_TRUE(WalkShown()) << Output(started_);
    if (click) {
      sway_->Click();
    } else {
      // The first movement is where the saver sees the pointer first; it reads it before the
      // walk goes on.
      sway_->MovePointer();
      const std::optional<int> edge = walktest::PictureEdge(*sway_->Shoot());
      ASSERT_TRUE(PollUntil([&] {
        const std::optional<int> now = walktest::PictureEdge(*sway_->Shoot());
        return edge && now && *edge - *now >= 10;
      }));
      sway_->MovePointer();
    }
    EXPECT_EQ(Outcome(saver->Wait()), "exit status 0") << (click ? "click" : "movement");
  }
}

// On several outputs each shows a walk of its own over its own desktop, with its own prompt;
// outputs that come while they run have the walks start again, one on each; a key (which the
// first output's saver takes) or a movement of the pointer over the second output ends them all.
TEST_F(SaverOnWayland, EachOutputShowsAWalkOfItsOwn) {
  AddOutput();
  for (const bool key : {false, true}) {
    auto saver = Start("/s");
    std::vector<std::string> outputs = {"HEADLESS-1", "HEADLESS-2"};
    if (key) {
      EachShowsAWalk(outputs);
      outputs.push_back(AddOutput(true));
    }
    EachShowsAWalk(outputs, key);
    if (key) {
      ASSERT_TRUE(sway_->Type("x"));
    } else {
      ASSERT_TRUE(sway_->Command("seat seat0 cursor set " + std::to_string(kWidth + 100) + " 100"));
      // The first movement over it is where its saver sees the pointer first.
      PollUntil([&] {
        sway_->MovePointer();
        return !saver->Running();
      });
    }
    EXPECT_EQ(Outcome(saver->Wait()), "exit status 0") << (key ? "key" : "pointer");
  }
}

// A protected saver is one process, which takes all input: the walk on the first output, the
// others black, also one that comes while it runs; the password ends it.
TEST_F(SaverOnWayland, AProtectedSaverShowsTheWalkOnTheFirstOutputAndTheOthersBlack) {
  AddOutput();
  Protect(windir_);
  auto saver = Start("/s");
  ASSERT_TRUE(WalkShown("HEADLESS-1")) << Output(1);
  const std::string added = AddOutput(true);
  for (const std::string& other : {std::string("HEADLESS-2"), added}) {
    EXPECT_TRUE(PollUntil([&] {
      const std::optional<Screenshot> shot = sway_->Shoot(other);
      return shot && walktest::NonBlack(*shot, 0, 0, shot->width, shot->height) == 0;
    })) << other
        << " is not black";
  }
  ASSERT_TRUE(sway_->Type("x"));
  ASSERT_TRUE(DialogShown()) << "no password dialog";
  ASSERT_TRUE(sway_->Type("Geheim"));
  ASSERT_TRUE(sway_->Key("Return"));
  EXPECT_EQ(Outcome(saver->Wait()), "exit status 0") << Output(1);
}

TEST_F(SaverOnWayland, AKeyEndsAnUnprotectedSaver) {
  auto saver = Start("/s");
  ASSERT_TRUE(WalkShown()) << Output(1);
  ASSERT_TRUE(sway_->Type("x"));
  EXPECT_EQ(Outcome(saver->Wait()), "exit status 0") << Output(1);
}

// swayidle starts the saver once the session has been idle for its timeout; a key ends it.
TEST_F(SaverOnWayland, SwayidleStartsTheSaverAfterItsTimeout) {
  if (x11test::FindTool("swayidle").empty()) GTEST_SKIP() << "swayidle is not installed";
  const std::string saver =
      std::string("QUARBEL_WINDIR=") + windir_.string() + " " + QUARBEL_BINARY + " /s";
  auto idle =
      sway_->Start({"swayidle", "-w", "timeout", "2", saver}, {}, output_.path() / "swayidle.txt");
  ASSERT_TRUE(WalkShown()) << ReadFile(output_.path() / "swayidle.txt");
  ASSERT_TRUE(sway_->Type("x"));
  // The desktop again, with no prompt over it, until the next timeout.
  EXPECT_TRUE(PollUntil([&] {
    const std::optional<Screenshot> shot = sway_->Shoot();
    return shot && walktest::PictureEdge(*shot) == 0 &&
           walktest::NonBlack(*shot, 0, 0, 100, 30) == 100 * 30;
  })) << "the saver did not end";
}

// Keys that sway's bindings would act on, typed by a client of the session or by a program that
// sway itself starts.
struct BoundKeys {
  const char* name;
  std::vector<std::string> wtype;  // its arguments
  bool fromSway;                   // typed by `swaymsg exec`
};

// The name of the focused workspace in what `swaymsg -t get_workspaces` answers: the last name
// before `"focused": true`.
std::string FocusedWorkspace(const std::string& workspaces) {
  const std::size_t focused = workspaces.find("\"focused\": true");
  const std::size_t name = workspaces.rfind("\"name\": \"", focused);
  if (focused == std::string::npos || name == std::string::npos) return "";
  const std::size_t start = name + std::strlen("\"name\": \"");
  return workspaces.substr(start, workspaces.find('"', start) - start);
}

const BoundKeys kBoundKeys[] = {
    {"Alt+F4 (kill)", {"-M", "alt", "-k", "F4", "-m", "alt"}, false},
    {"Logo+Return (exec)", {"-M", "logo", "-k", "Return", "-m", "logo"}, false},
    {"Logo+2 (workspace)", {"-M", "logo", "2", "-m", "logo"}, false},
    {"Alt+F4 (kill) from swaymsg exec", {"-M", "alt", "-k", "F4", "-m", "alt"}, true},
    {"Logo+Return (exec) from swaymsg exec", {"-M", "logo", "-k", "Return", "-m", "logo"}, true},
    {"Logo+2 (workspace) from swaymsg exec", {"-M", "logo", "2", "-m", "logo"}, true},
};

// A terminal that has the keyboard focus before the saver starts writes every key it gets into
// a file; with the saver running, none reaches it, no binding of sway's acts on a key (the
// terminal stays, no command runs, the workspace stays), and only the password ends the saver.
TEST_F(SaverOnWayland, AProtectedSaverKeepsEveryKeyFromOtherProgramsUntilThePassword) {
  if (x11test::FindTool("foot").empty()) GTEST_SKIP() << "foot is not installed";
  const std::filesystem::path typed = sway_->home() / "typed.txt";
  auto spy = StartSpyTerminal(typed);
  ASSERT_FALSE(HasFailure());
  // Typed until the terminal, once it has the keyboard, shows that it gets keys.
  ASSERT_TRUE(PollUntil([&] { return sway_->Type("a") && !ReadFile(typed).empty(); }))
      << "the terminal does not get keys";
  // What it has got once the last key has come through.
  std::string before;
  int unchanged = 0;
  ASSERT_TRUE(PollUntil([&] {
    const std::string now = ReadFile(typed);
    unchanged = now == before ? unchanged + 1 : 0;
    before = now;
    return unchanged >= 5;
  }));
  const auto terminalThere = [&] {
    return sway_->Query("get_tree").find("\"app_id\": \"foot\"") != std::string::npos;
  };
  ASSERT_TRUE(terminalThere()) << sway_->Query("get_tree");
  const std::string workspace = FocusedWorkspace(sway_->Query("get_workspaces"));
  ASSERT_FALSE(workspace.empty()) << sway_->Query("get_workspaces");

  Protect(windir_);
  auto saver = Start("/s");
  ASSERT_TRUE(WalkShown()) << Output(1);
  ASSERT_TRUE(sway_->Type("x"));
  ASSERT_TRUE(DialogShown()) << "no password dialog";
  // The second Return closes the box that says the password is wrong.
  ASSERT_TRUE(sway_->Type("falsch"));
  ASSERT_TRUE(sway_->Key("Return"));
  ASSERT_TRUE(sway_->Key("Return"));
  ASSERT_TRUE(DialogShown(false));
  EXPECT_TRUE(saver->Running()) << "a wrong password ended the saver";

  const std::filesystem::path bound = sway_->home() / "bound";
  for (const BoundKeys& keys : kBoundKeys) {
    SCOPED_TRACE(keys.name);
    if (keys.fromSway) {
      // Done once the keys have all been sent.
      std::string command = "wtype";
      for (const std::string& argument : keys.wtype) command += " " + argument;
      const std::filesystem::path done = sway_->home() / "typed-by-sway";
      std::filesystem::remove(done);
      ASSERT_TRUE(sway_->Command("exec '" + command + " && touch " + done.string() + "'"));
      ASSERT_TRUE(PollUntil([&] { return std::filesystem::exists(done); }));
    } else {
      std::vector<std::string> argv = {"wtype"};
      argv.insert(argv.end(), keys.wtype.begin(), keys.wtype.end());
      auto wtype = sway_->Start(argv, {}, output_.path() / "wtype.txt");
      ASSERT_EQ(Outcome(wtype->Wait()), "exit status 0") << ReadFile(output_.path() / "wtype.txt");
    }
    // A command that sway runs after the keys has run once its file is there: a binding's
    // command would have run before it.
    const std::filesystem::path after = sway_->home() / "after";
    std::filesystem::remove(after);
    ASSERT_TRUE(sway_->Command("exec touch " + after.string()));
    ASSERT_TRUE(PollUntil([&] { return std::filesystem::exists(after); }));
    EXPECT_FALSE(std::filesystem::exists(bound)) << "a binding's command ran";
    EXPECT_TRUE(terminalThere()) << "the terminal was closed";
    EXPECT_EQ(FocusedWorkspace(sway_->Query("get_workspaces")), workspace)
        << "sway went to another workspace";
    EXPECT_TRUE(saver->Running());
    // The keys went to the saver, which may have asked for the password: Escape cancels it,
    // or the box that says that the (empty) password is wrong.
    for (int i = 0; i < 3 && !DialogShown(false, std::chrono::seconds(1)); ++i) {
      ASSERT_TRUE(sway_->Key("Escape"));
    }
    ASSERT_TRUE(DialogShown(false));
  }

  ASSERT_TRUE(sway_->Type("x"));
  ASSERT_TRUE(DialogShown()) << "the next key does not ask again";
  ASSERT_TRUE(sway_->Type("gEHEIM"));
  ASSERT_TRUE(sway_->Key("Return"));
  EXPECT_EQ(Outcome(saver->Wait()), "exit status 0") << Output(1);
  EXPECT_EQ(ReadFile(typed), before) << "keys reached the terminal while the saver ran";
}

// The guardian covers the output and takes the input again at once, and starts the saver anew,
// which the password still ends.
TEST_F(SaverOnWayland, AKilledProtectedSaverKeepsTheInputFromOtherPrograms) {
  if (x11test::FindTool("foot").empty()) GTEST_SKIP() << "foot is not installed";
  const std::filesystem::path typed = sway_->home() / "typed.txt";
  auto spy = StartSpyTerminal(typed);
  ASSERT_FALSE(HasFailure());

  Protect(windir_);
  auto guardian = Start("/s");
  ASSERT_TRUE(WalkShown()) << Output(1);
  const std::vector<int> savers = x11test::ChildrenOf(guardian->pid());
  ASSERT_EQ(savers.size(), 1u);
  ASSERT_EQ(kill(savers[0], SIGKILL), 0);
  ASSERT_TRUE(PollUntil([&] {
    const std::vector<int> now = x11test::ChildrenOf(guardian->pid());
    return now.size() == 1 && now[0] != savers[0];
  })) << "the saver was not started again";
  // Its picture is the guardian's black cover; the man walks over it.
  ASSERT_TRUE(PollUntil([&] {
    const std::optional<Screenshot> shot = sway_->Shoot();
    return shot && walktest::NonBlack(*shot, 0, kHeight - 190, kWidth, kHeight) > 1000;
  })) << Output(1);
  ASSERT_TRUE(sway_->Type("x"));
  ASSERT_TRUE(DialogShown());
  ASSERT_TRUE(sway_->Type("Geheim"));
  ASSERT_TRUE(sway_->Key("Return"));
  EXPECT_EQ(Outcome(guardian->Wait()), "exit status 0") << Output(1);
  EXPECT_EQ(ReadFile(typed), "") << "keys reached the terminal after the saver was killed";
}

TEST_F(SaverOnWayland, ASecondLockIsRefusedBeforeAnythingShows) {
  Protect(windir_);
  auto first = Start("/s");
  ASSERT_TRUE(WalkShown()) << Output(1);
  const std::filesystem::path other = sway_->home() / "other";
  Protect(other);
  auto second = Start("/s", other);
  EXPECT_EQ(Outcome(second->Wait()),
            "exit status " + std::to_string(platform::kStatusCouldNotLock));
  EXPECT_NE(Output(2).find("could not lock"), std::string::npos) << Output(2);
  EXPECT_TRUE(first->Running());
}

// Also under the guardian of a protected saver, which then ends with the saver's status.
TEST_F(SaverOnWayland, ACompositorThatGoesAwayEndsTheSaver) {
  Protect(windir_);
  auto saver = Start("/s");
  ASSERT_TRUE(WalkShown()) << Output(1);
  ASSERT_EQ(x11test::ChildrenOf(saver->pid()).size(), 1u) << "no guardian";
  sway_->Kill();
  EXPECT_EQ(Outcome(saver->Wait()), "exit status " + std::to_string(platform::kStatusDisplayLost));
  EXPECT_NE(Output(1).find("lost the connection to the Wayland compositor"), std::string::npos)
      << Output(1);
}

// An output scaled or turned before the saver starts or while it runs: an output of a whole
// scale N at the start is a screen whose every pixel is N x N of the output's, over the
// desktop's own pixels, unless GDK_SCALE says otherwise; one scaled while the saver runs keeps
// the scale of the start, drawn in a buffer of the output's scale. Where the screen's pixels
// cannot be the output's, the saver says so and ends with status 3, and a protected one, which
// has locked, goes on and still ends only with the password.
struct OutputChange {
  const char* name;
  const char* command;  // for the output
  bool whileRunning;
  bool protect;
  const char* message;  // what the saver says; nullptr: the walk is drawn right
  int scale = 1;        // how many of the output's pixels the man's and the prompt's are
  const char* environment = "";
};

// The pixels left of the picture (the prompt, the man and black) that differ from the top left
// pixel of their block of n x n.
int OffBlocks(const Screenshot& shot, int edge, int n) {
  int off = 0;
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < edge; ++x) off += shot.At(x, y) != shot.At(x - x % n, y - y % n);
  }
  return off;
}

void PrintTo(const OutputChange& c, std::ostream* out) { *out << c.name; }

class OddOutput : public SaverOnWayland, public ::testing::WithParamInterface<OutputChange> {};

TEST_P(OddOutput, IsDrawnOneToOneOrRefusedWithStatus3) {
  const OutputChange& c = GetParam();
  const std::string change = std::string("output HEADLESS-1 ") + c.command;
  if (c.protect) Protect(windir_);
  if (!c.whileRunning) {
    ASSERT_TRUE(sway_->Command(change));
  }
  std::vector<std::string> environment = {"QUARBEL_WINDIR=" + windir_.string()};
  if (*c.environment) environment.push_back(c.environment);
  auto saver = sway_->Start({QUARBEL_BINARY, "/s"}, environment, output_.path() / "quarbel-1.txt");
  started_ = 1;
  if (c.whileRunning) {
    ASSERT_TRUE(WalkShown()) << Output(1);
    ASSERT_TRUE(sway_->Command(change));
  }
  if (c.message == nullptr) {
    // The walk goes on from where it stands, over the picture as it was.
    std::optional<Screenshot> shot;
    std::string problems;
    const bool right = PollUntil([&] {
      shot = WalkShown("", c.scale);
      problems = shot ? walktest::WalkProblems(*shot, *walktest::PictureEdge(*shot, c.scale),
                                               walktest::Desktop, c.scale)
                      : "no walk";
      return problems.empty();
    });
    if (!right && shot) SaveForInspection(*shot);
    ASSERT_TRUE(right) << problems << Output(1);
    const int edge = *walktest::PictureEdge(*shot, c.scale);
    EXPECT_EQ(OffBlocks(*shot, edge, c.scale), 0) << "not in blocks of " << c.scale;
    if (c.scale == 1) {
      EXPECT_GT(OffBlocks(*shot, edge, 2), 0) << "in blocks of 2";
    }
    if (HasFailure()) SaveForInspection(*shot);
    ASSERT_TRUE(sway_->Type("x"));
    EXPECT_EQ(Outcome(saver->Wait()), "exit status 0") << Output(1);
    return;
  }
  if (!c.protect || !c.whileRunning) {
    EXPECT_EQ(Outcome(saver->Wait()), "exit status " + std::to_string(platform::kStatusNoDisplay));
    EXPECT_NE(Output(1).find(c.message), std::string::npos) << Output(1);
    return;
  }
  ASSERT_TRUE(PollUntil([&] { return Output(1).find(c.message) != std::string::npos; }))
      << Output(1);
  EXPECT_TRUE(saver->Running());
  ASSERT_TRUE(sway_->Command("output HEADLESS-1 scale 1 transform normal"));
  ASSERT_TRUE(sway_->Type("x"));
  ASSERT_TRUE(DialogShown()) << "no password dialog";
  ASSERT_TRUE(sway_->Type("Geheim"));
  ASSERT_TRUE(sway_->Key("Return"));
  EXPECT_EQ(Outcome(saver->Wait()), "exit status 0") << Output(1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OddOutput,
    ::testing::Values(
        OutputChange{"Scale2", "scale 2", false, false, nullptr, 2},
        OutputChange{"Scale2WithGdkScale1", "scale 2", false, false, nullptr, 1, "GDK_SCALE=1"},
        OutputChange{"Scale2WhileRunning", "scale 2", true, false, nullptr},
        OutputChange{"Scale1_5", "scale 1.5", false, false, "(a scale of 1.5)"},
        OutputChange{"Scale1_5WhileRunning", "scale 1.5", true, false, "(a scale of 1.5)"},
        OutputChange{"Scale3NotDividingTheOutput", "scale 3", false, false,
                     "640x480 pixels are shown as 213x160 (a scale of 3)"},
        OutputChange{"Turned", "transform 90", false, false, "is turned or flipped"},
        OutputChange{"TurnedWhileRunning", "transform 180", true, false, "is turned or flipped"},
        OutputChange{"ProtectedScale1_5", "scale 1.5", false, true, "(a scale of 1.5)"},
        OutputChange{"ProtectedTurnedWhileRunning", "transform 90", true, true,
                     "is turned or flipped"}),
    [](const auto& info) { return std::string(info.param.name); });

// Without a compositor to run on, or an X display for the configuration dialog, the program says
// so and ends with status 3.
struct Unusable {
  const char* name;
  const char* commandLine;
  const char* option;
  const char* message;
};

void PrintTo(const Unusable& c, std::ostream* out) { *out << c.name; }

class NoWaylandSession : public ::testing::TestWithParam<Unusable> {};

TEST_P(NoWaylandSession, SaysSoAndEndsWithStatus3) {
  const Unusable& c = GetParam();
  test_support::TempDir dir;
  std::vector<std::string> argv = {QUARBEL_BINARY};
  if (*c.option) argv.push_back(c.option);
  argv.push_back(c.commandLine);
  ChildProcess program(
      argv,
      {"WAYLAND_DISPLAY=quarbel-no-such-socket", "XDG_RUNTIME_DIR=" + dir.path().string(),
       "DISPLAY", "QUARBEL_WINDIR=" + (dir.path() / "windows").string()},
      dir.path() / "out.txt");
  EXPECT_EQ(Outcome(program.Wait()), "exit status " + std::to_string(platform::kStatusNoDisplay));
  const std::string out = ReadFile(dir.path() / "out.txt");
  EXPECT_NE(out.find(c.message), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoWaylandSession,
    ::testing::Values(
        Unusable{"NoSocket", "/s", "",
                 "cannot connect to the Wayland compositor quarbel-no-such-socket"},
        Unusable{"NoSocketForced", "/s", "--wayland", "cannot connect to the Wayland compositor"},
        Unusable{"ConfigurationWithoutX", "/c", "", "the configuration dialog needs an X display"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
