// Configuration mode on an Xvfb of the test's own, typed with xdotool while the pointer rests on
// the desktop, so that keys go where the X focus is: the keyboard comes back to the owner
// whenever a secondary window closes, and a window manager's close is the dialog's Cancel.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>

#include "x11_test_support.h"

namespace {

using x11test::ChildProcess;
using x11test::PollUntil;
using x11test::TopWindow;
using x11test::XvfbServer;

constexpr char kDialogClass[] = "#32770";
constexpr char kHelpClass[] = "QuarbelHelp";

class ConfigurationOnX : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_FALSE(x11test::FindTool("xdotool").empty())
        << "xdotool is not installed (Debian package xdotool)";
    ASSERT_TRUE(server_.Running()) << server_.error();
  }

  std::unique_ptr<ChildProcess> Start() {
    auto process = std::make_unique<ChildProcess>(
        std::vector<std::string>{QUARBEL_BINARY, "/c"},
        std::vector<std::string>{"DISPLAY=" + server_.name(),
                                 "QUARBEL_WINDIR=" + windir_.path().string()},
        output_.path() / "quarbel.txt");
    EXPECT_TRUE(process->Started());
    return process;
  }

  std::vector<TopWindow> Shown(const std::string& windowClass) {
    std::vector<TopWindow> out;
    for (const TopWindow& w : server_.MappedWindows()) {
      if (w.windowClass == windowClass) out.push_back(w);
    }
    return out;
  }

  // Waits until the program shows this many windows of the class.
  bool WindowsShown(const std::string& windowClass, std::size_t count) {
    return PollUntil([&] { return Shown(windowClass).size() == count; });
  }

  bool Keys(const std::vector<std::string>& keys) {
    std::vector<std::string> command = {"key", "--delay", "30"};
    command.insert(command.end(), keys.begin(), keys.end());
    return x11test::Xdotool(server_.name(), command);
  }

  bool Type(const std::string& text) {
    return x11test::Xdotool(server_.name(), {"type", "--delay", "30", text});
  }

  // Away from every window: keys then go where the X focus is, not to the window under the
  // pointer.
  bool ParkPointer() { return x11test::Xdotool(server_.name(), {"mousemove", "0", "0"}); }

  std::string Ini() const {
    std::ifstream in(windir_.path() / "control.ini");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  bool IniWritten() const { return std::filesystem::exists(windir_.path() / "control.ini"); }

  static std::string Outcome(std::optional<int> status) {
    if (!status) return "still running";
    if (WIFEXITED(*status)) return "exit status " + std::to_string(WEXITSTATUS(*status));
    return "wait status " + std::to_string(*status);
  }

  XvfbServer server_{640, 480};
  x11test::TempDir windir_;
  x11test::TempDir output_;
};

// How a secondary window is opened over the change-password dialog or the configuration dialog
// and closed again, leaving the configuration dialog waiting for the keys that follow.
class KeyboardAfter;

struct SecondaryWindow {
  const char* name;
  std::function<void(KeyboardAfter&)> openAndClose;
};

void PrintTo(const SecondaryWindow& w, std::ostream* out) { *out << w.name; }

class KeyboardAfter : public ConfigurationOnX,
                      public ::testing::WithParamInterface<SecondaryWindow> {
 public:
  // The change-password dialog, opened from the configuration dialog: Kenn&wortschutz on
  // enables its button.
  void OpenChangePassword() {
    ASSERT_TRUE(Keys({"alt+w", "alt+k"}));
    ASSERT_TRUE(WindowsShown(kDialogClass, 2)) << "no change-password dialog";
    ASSERT_TRUE(ParkPointer());
  }
  // Escape there goes back to the configuration dialog.
  void CloseChangePassword() {
    ASSERT_TRUE(Keys({"Escape"}));
    ASSERT_TRUE(WindowsShown(kDialogClass, 1))
        << "the keys do not reach the change-password dialog";
  }
};

TEST_P(KeyboardAfter, TheNextKeysReachTheOwner) {
  auto config = Start();
  ASSERT_TRUE(WindowsShown(kDialogClass, 1));
  ASSERT_TRUE(ParkPointer());
  GetParam().openAndClose(*this);
  if (HasFatalFailure()) return;

  // Kenn&wortschutz off again, then OK: only keys that reach the configuration dialog write this.
  ASSERT_TRUE(Keys({"alt+w"}));
  ASSERT_TRUE(Keys({"Return"}));
  EXPECT_EQ(Outcome(config->Wait()), "exit status 1");
  EXPECT_NE(Ini().find("PWProtected=0"), std::string::npos) << Ini();
}

std::vector<SecondaryWindow> Cases() {
  std::vector<SecondaryWindow> cases;
  cases.push_back({"the change-password dialog", [](KeyboardAfter& test) {
                     test.OpenChangePassword();
                     test.CloseChangePassword();
                   }});
  cases.push_back({"a message box", [](KeyboardAfter& test) {
                     test.OpenChangePassword();
                     // Two passwords that differ: the box says so; Return closes it, and
                     // Escape must then reach the change-password dialog.
                     ASSERT_TRUE(test.Type("eins"));
                     ASSERT_TRUE(test.Keys({"Tab"}));
                     ASSERT_TRUE(test.Type("zwei"));
                     ASSERT_TRUE(test.Keys({"Return"}));
                     ASSERT_TRUE(test.WindowsShown(kDialogClass, 3)) << "no message box";
                     ASSERT_TRUE(test.ParkPointer());
                     ASSERT_TRUE(test.Keys({"Return"}));
                     ASSERT_TRUE(test.WindowsShown(kDialogClass, 2));
                     test.CloseChangePassword();
                   }});
  cases.push_back({"the help window", [](KeyboardAfter& test) {
                     test.OpenChangePassword();
                     ASSERT_TRUE(test.Keys({"alt+h"}));
                     ASSERT_TRUE(test.WindowsShown(kHelpClass, 1)) << "no help window";
                     ASSERT_TRUE(test.ParkPointer());
                     ASSERT_TRUE(test.Keys({"Escape"}));
                     ASSERT_TRUE(test.WindowsShown(kHelpClass, 0));
                     test.CloseChangePassword();
                   }});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Closing, KeyboardAfter, ::testing::ValuesIn(Cases()),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           std::string out;
                           for (char c : name) {
                             if (std::isalnum(static_cast<unsigned char>(c))) out += c;
                           }
                           return out;
                         });

// What a window manager's close sends, WM_DELETE_WINDOW, is the dialog's Cancel.
TEST_F(ConfigurationOnX, TheManagersCloseIsCancel) {
  auto config = Start();
  ASSERT_TRUE(WindowsShown(kDialogClass, 1));
  server_.SendDeleteWindow(Shown(kDialogClass)[0].id);
  EXPECT_EQ(Outcome(config->Wait()), "exit status 1");
  EXPECT_FALSE(IniWritten()) << Ini();
}

}  // namespace
