// Password protection with the built program on a real X server of the test's own, typed with
// xdotool as a user would: the saver asks for the password, and a new user sets, changes and
// clears it in the configuration dialog.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "stored_password.h"
#include "temp_dir.h"
#include "x11_test_support.h"

namespace {

using test_support::StoredForm;
using x11test::ChildProcess;
using x11test::Outcome;
using x11test::PollUntil;
using x11test::XvfbServer;

constexpr char kDialogClass[] = "#32770";

class ProtectionOnX : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(x11test::FindTool("xdotool").empty())
        << "xdotool is not installed (Debian package xdotool)";
    ASSERT_TRUE(server_.Running()) << server_.error();
    server_.PaintRoot([](int x, int y) { return static_cast<std::uint32_t>(0x204060 + x + y); });
  }

  std::unique_ptr<ChildProcess> Start(const std::string& commandLine) {
    auto process = std::make_unique<ChildProcess>(
        std::vector<std::string>{QUARBEL_BINARY, commandLine},
        std::vector<std::string>{"DISPLAY=" + server_.name(),
                                 "QUARBEL_WINDIR=" + windir_.path().string(), surfaces_},
        output_.path() / ("quarbel-" + std::to_string(++started_) + ".txt"));
    EXPECT_TRUE(process->Started());
    return process;
  }

  int Dialogs() {
    int count = 0;
    for (const x11test::TopWindow& w : server_.MappedWindows())
      count += w.windowClass == kDialogClass;
    return count;
  }

  // Waits until the program shows this many dialog boxes.
  bool DialogsShown(int count) {
    return PollUntil([&] { return Dialogs() == count; });
  }

  bool SaverShown() {
    return PollUntil([&] {
      for (const x11test::TopWindow& w : server_.MappedWindows()) {
        if (w.windowClass == "WindowsScreenSaverClass") return true;
      }
      return false;
    });
  }

  bool Keys(const std::vector<std::string>& keys) {
    return x11test::XdotoolKeys(server_.name(), keys);
  }

  bool Type(const std::string& text) { return x11test::XdotoolType(server_.name(), text); }

  std::string Ini() const {
    std::ifstream in(windir_.path() / "control.ini");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // The value of the first line "key=..." in control.ini; nullopt when there is none.
  std::optional<std::string> Value(const std::string& key) const {
    std::istringstream lines(Ini());
    for (std::string line; std::getline(lines, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    }
    return std::nullopt;
  }

  void WriteIni(const std::string& text) { std::ofstream(windir_.path() / "control.ini") << text; }

  // What the dialog box on the screen shows.
  std::optional<x11test::Screenshot> DialogPicture() {
    for (const x11test::TopWindow& w : server_.MappedWindows()) {
      if (w.windowClass != kDialogClass) continue;
      const x11test::Screenshot shot = server_.Shoot();
      x11test::Screenshot part{.width = w.width, .height = w.height, .pixels = {}};
      for (int y = w.y; y < w.y + w.height; ++y) {
        for (int x = w.x; x < w.x + w.width; ++x) part.pixels.push_back(shot.At(x, y));
      }
      return part;
    }
    return std::nullopt;
  }

  XvfbServer server_{640, 480};
  // Unset: the X server draws what it can; "QUARBEL_MEMORY_SURFACES=1": all is drawn in memory.
  std::string surfaces_ = "QUARBEL_MEMORY_SURFACES";
  test_support::TempDir windir_;
  test_support::TempDir output_;
  int started_ = 0;
};

TEST_F(ProtectionOnX, TheSaverAsksForThePasswordRefusesAWrongOneAndEndsOnTheRightOne) {
  WriteIni("[ScreenSaver.Quarbel]\nPWProtected=1\n[ScreenSaver]\nPassword=" + StoredForm("Geheim") +
           "\n");
  auto saver = Start("/s");
  ASSERT_TRUE(SaverShown());

  ASSERT_TRUE(Keys({"x"}));
  ASSERT_TRUE(DialogsShown(1)) << "no password dialog";
  ASSERT_TRUE(Type("falsch"));
  ASSERT_TRUE(Keys({"Return"}));
  ASSERT_TRUE(DialogsShown(2)) << "no wrong-password box over the password dialog";
  ASSERT_TRUE(Keys({"Return"}));
  ASSERT_TRUE(DialogsShown(0));
  EXPECT_TRUE(saver->Running()) << "a wrong password ended the saver";

  ASSERT_TRUE(Keys({"x"}));
  ASSERT_TRUE(DialogsShown(1)) << "the next input does not ask again";
  ASSERT_TRUE(Type("gEHEIM"));
  ASSERT_TRUE(Keys({"Return"}));
  EXPECT_EQ(Outcome(saver->Wait()), "exit status 0");
}

TEST_F(ProtectionOnX, ANewUserSetsChangesAndClearsThePassword) {
  // Tick "Kennwortschutz", then "Kennwort einstellen": a first password, typed twice.
  auto config = Start("/c");
  ASSERT_TRUE(DialogsShown(1));
  ASSERT_TRUE(Keys({"alt+w"}));
  ASSERT_TRUE(Keys({"alt+k"}));
  ASSERT_TRUE(DialogsShown(2)) << "no change-password dialog";
  ASSERT_TRUE(Type("Geheim"));
  ASSERT_TRUE(Keys({"Tab"}));
  ASSERT_TRUE(Type("geheim"));
  ASSERT_TRUE(Keys({"Return"}));
  ASSERT_TRUE(DialogsShown(1));
  ASSERT_TRUE(Keys({"Return"}));
  EXPECT_EQ(Outcome(config->Wait()), "exit status 1");
  EXPECT_EQ(Value("PWProtected"), "1") << Ini();
  EXPECT_EQ(Value("Password"), StoredForm("GEHEIM")) << Ini();

  // The saver now asks for it; any letter case will do.
  auto saver = Start("/s");
  ASSERT_TRUE(SaverShown());
  ASSERT_TRUE(Keys({"x"}));
  ASSERT_TRUE(DialogsShown(1));
  ASSERT_TRUE(Type("GeHeIm"));
  ASSERT_TRUE(Keys({"Return"}));
  EXPECT_EQ(Outcome(saver->Wait()), "exit status 0");

  // Changing it takes the old one first.
  config = Start("/c");
  ASSERT_TRUE(DialogsShown(1));
  ASSERT_TRUE(Keys({"alt+k"}));
  ASSERT_TRUE(DialogsShown(2));
  ASSERT_TRUE(Type("geheim"));
  ASSERT_TRUE(Keys({"Tab"}));
  ASSERT_TRUE(Type("Neu1"));
  ASSERT_TRUE(Keys({"Tab"}));
  ASSERT_TRUE(Type("neu1"));
  ASSERT_TRUE(Keys({"Return"}));
  ASSERT_TRUE(DialogsShown(1));
  ASSERT_TRUE(Keys({"Escape"}));
  EXPECT_EQ(Outcome(config->Wait()), "exit status 1");
  EXPECT_EQ(Value("Password"), StoredForm("NEU1")) << Ini();

  // Clearing it: the old one, and the new fields left empty.
  config = Start("/c");
  ASSERT_TRUE(DialogsShown(1));
  ASSERT_TRUE(Keys({"alt+k"}));
  ASSERT_TRUE(DialogsShown(2));
  ASSERT_TRUE(Type("NEU1"));
  ASSERT_TRUE(Keys({"Return"}));
  ASSERT_TRUE(DialogsShown(1));
  ASSERT_TRUE(Keys({"Escape"}));
  EXPECT_EQ(Outcome(config->Wait()), "exit status 1");
  EXPECT_EQ(Value("Password"), "") << Ini();
  EXPECT_EQ(Value("PWProtected"), "1") << Ini();

  // With protection on and no password, an empty entry lets the saver end.
  saver = Start("/s");
  ASSERT_TRUE(SaverShown());
  ASSERT_TRUE(Keys({"x"}));
  ASSERT_TRUE(DialogsShown(1));
  ASSERT_TRUE(Keys({"Return"}));
  EXPECT_EQ(Outcome(saver->Wait()), "exit status 0");
}

TEST_F(ProtectionOnX, ThePasswordDialogOverTheWalkLooksTheSameWithEverythingDrawnInMemory) {
  WriteIni("[ScreenSaver.Quarbel]\nPWProtected=1\n[ScreenSaver]\nPassword=" + StoredForm("Geheim") +
           "\n");
  std::optional<x11test::Screenshot> drawnByServer;
  for (const char* setting : {"QUARBEL_MEMORY_SURFACES", "QUARBEL_MEMORY_SURFACES=1"}) {
    surfaces_ = setting;
    auto saver = Start("/s");
    ASSERT_TRUE(SaverShown()) << setting;
    ASSERT_TRUE(Keys({"x"}));
    ASSERT_TRUE(DialogsShown(1)) << setting;
    // The caret blinks: the second dialog must come to look as the first did at some moment.
    std::optional<x11test::Screenshot> picture;
    ASSERT_TRUE(x11test::PictureSettles([&] { return DialogPicture(); }, drawnByServer, picture))
        << setting;
    if (!drawnByServer) drawnByServer = picture;
    ASSERT_TRUE(Type("Geheim"));
    ASSERT_TRUE(Keys({"Return"}));
    EXPECT_EQ(Outcome(saver->Wait()), "exit status 0") << setting;
  }
}

}  // namespace
