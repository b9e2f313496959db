// A protected saver whose reads of control.ini fail while it runs (no descriptor left, as under
// `ulimit -n`): a key still brings the password dialog, and only the right password ends it. A
// saver that cannot read its settings at all refuses before it shows anything.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/exit_status.h"
#include "child_process.h"
#include "display/headless/headless_display.h"
#include "kernel/profile_storage.h"
#include "scenario.h"
#include "scripted_input.h"
#include "skeleton.h"

namespace {

using platform::display::HeadlessDisplay;
using scenario::Scenario;
using scripted_input::Steps;

// "qwertz", as the change-password dialog stores it.
const std::string kProtected =
    "[ScreenSaver.Quarbel]\r\nPWProtected=1\r\n[ScreenSaver]\r\nPassword=Q*?Wo2\r\n";

// Input and checks, one every 200 ms of the virtual clock from 500 ms on.
Steps Every200Ms(HeadlessDisplay& display) { return Steps(display, 200, Steps::Pictures::None); }

// Types a password into the dialog and presses Return.
void Enter(Steps& steps, const std::string& text) { steps.Type(text).Key(VK_RETURN, '\r'); }

// The tick after which the program is stopped: well after the last step.
int LastTick(const Steps& steps) { return static_cast<int>(steps.Next() / 55) + 10; }

// The program's dialogs on the screen: the password-entry dialog and the wrong-password box.
std::size_t Dialogs(const HeadlessDisplay& d) {
  std::size_t n = 0;
  for (const auto& w : d.Windows()) n += w.visible && w.title == "Quarbel";
  return n;
}

// The soft limit of descriptors becomes `limit`, or the lowest free descriptor, so that no new
// one can be opened.
void LimitDescriptors(int limit = -1) {
  if (limit < 0) {
    limit = dup(0);
    close(limit);
  }
  rlimit r{};
  getrlimit(RLIMIT_NOFILE, &r);
  r.rlim_cur = static_cast<rlim_t>(limit);
  setrlimit(RLIMIT_NOFILE, &r);
}

// The soft limit back at the hard one, so that the test can read what the saver wrote.
void AllDescriptors() {
  rlimit r{};
  getrlimit(RLIMIT_NOFILE, &r);
  r.rlim_cur = r.rlim_max;
  setrlimit(RLIMIT_NOFILE, &r);
}

// Standard error goes into an unnamed file for the rest of the process, which is the test's
// child; Text() reads it through descriptor 2 itself, so that it needs no descriptor of its own.
class CapturedStderr {
 public:
  CapturedStderr() {
    char path[] = "/tmp/quarbel-stderr-XXXXXX";
    const int fd = mkstemp(path);
    unlink(path);
    dup2(fd, 2);
    close(fd);
  }
  std::string Text() const {
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = pread(2, buffer, sizeof buffer, static_cast<off_t>(text.size()))) > 0;) {
      text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
  }
};

// UndefinedBehaviorSanitizer opens a pipe for each check of a dynamic type, and fails the check
// when it cannot: a sanitizer build cannot run the saver with no descriptor left. (The sanitizer
// build has AddressSanitizer too, which g++ tells by __SANITIZE_ADDRESS__.)
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

struct FaultCase {
  const char* name;
  std::function<void(const std::string& ini)> fault;  // makes every read of the file fail
  bool descriptors;                                   // by taking the descriptors away
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class FailedReads : public testing::TestWithParam<FaultCase> {};

// Every read of control.ini fails from the first key on: the saver asks for the password all the
// same, refuses the empty one that a failed read would give, and ends on the right one.
TEST_P(FailedReads, NeverOpenALockedSaver) {
  if (kSanitized && GetParam().descriptors) GTEST_SKIP() << "no descriptor for the sanitizer";
  Scenario s;
  s.WriteIni(kProtected);
  const std::string ini = s.WindowsDirectory() / "control.ini";
  Steps steps = Every200Ms(s.Display());
  bool readsFail = false;
  std::size_t first = 0, withBox = 0, afterBox = 0;
  BOOL saverThere = FALSE;
  steps.Then([&] {
    GetParam().fault(ini);
    readsFail = platform::kernel::ReadFileContents(ini).state ==
                platform::kernel::FileContents::State::Unreadable;
  });
  steps.Key('A', 'a');
  steps.Then([&] { first = Dialogs(s.Display()); });
  Enter(steps, "");
  steps.Then([&] {
    withBox = Dialogs(s.Display());
    scripted_input::Key(s.Display(), VK_RETURN, '\r');
  });
  steps.Then([&] {
    afterBox = Dialogs(s.Display());
    saverThere = IsWindow(hMainWindow);
  });
  steps.Key('A', 'a');
  Enter(steps, "qwertz");
  s.StopAfterTick(LastTick(steps));
  EXPECT_EQ(s.Run("/s"), 0);
  EXPECT_TRUE(readsFail);
  EXPECT_EQ(first, 1u) << "the key brought the password dialog";
  EXPECT_EQ(withBox, 2u) << "the empty password was refused";
  EXPECT_EQ(afterBox, 0u);
  EXPECT_TRUE(saverThere);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FailedReads,
    testing::Values(FaultCase{"NoDescriptorLeft", [](const std::string&) { LimitDescriptors(); },
                              true},
                    FaultCase{"DirectoryInItsPlace",
                              [](const std::string& ini) {
                                unlink(ini.c_str());
                                mkdir(ini.c_str(), 0700);
                              },
                              false},
                    FaultCase{"TooLarge",
                              [](const std::string& ini) {
                                if (truncate(ini.c_str(),
                                             platform::kernel::kMaxProfileFileSize + 1) != 0) {
                                  ADD_FAILURE() << "cannot make the file larger";
                                }
                              },
                              false}),
    [](const auto& info) { return std::string(info.param.name); });

class DescriptorLimit : public testing::TestWithParam<int> {};

// `ulimit -n` from 5 to 10 before the saver starts: it either refuses at once, or stays locked
// until the right password comes.
TEST_P(DescriptorLimit, NeverEndsAProtectedSaverWithoutThePassword) {
  if (kSanitized) GTEST_SKIP() << "no descriptor for the sanitizer";
  Scenario s;
  s.WriteIni(kProtected);
  Steps steps = Every200Ms(s.Display());
  std::size_t dialogs = 0;
  steps.Key('A', 'a');
  steps.Then([&] { dialogs = Dialogs(s.Display()); });
  Enter(steps, "qwertz");
  s.StopAfterTick(LastTick(steps));
  if (!child_process::ContinueTestInChild()) return;
  const CapturedStderr stderrText;
  LimitDescriptors(GetParam());
  const int status = s.Run("/s");
  AllDescriptors();
  if (status == platform::kStatusCouldNotLock) {
    EXPECT_EQ(stderrText.Text(),
              "quarbel: cannot read the settings: control.ini: Too many open files\n");
    EXPECT_EQ(s.Ticks(), 0);
  } else {
    EXPECT_EQ(status, 0) << stderrText.Text();
    EXPECT_EQ(dialogs, 1u) << "a key ended the saver without the password";
  }
}

INSTANTIATE_TEST_SUITE_P(Limits, DescriptorLimit, testing::Range(5, 11));

struct UnreadableCase {
  const char* name;
  std::function<void(const std::string& ini)> make;  // runs in the child, before the saver
  const char* why;
};

void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }

class UnreadableSettings : public testing::TestWithParam<UnreadableCase> {};

TEST_P(UnreadableSettings, KeepTheSaverFromStarting) {
  Scenario s;
  s.WriteIni(kProtected);
  s.StopAfterTick(20);
  if (!child_process::ContinueTestInChild()) return;
  const CapturedStderr stderrText;
  GetParam().make(s.WindowsDirectory() / "control.ini");
  const int status = s.Run("/s");
  AllDescriptors();
  EXPECT_EQ(status, platform::kStatusCouldNotLock);
  // The program's one line; with QUARBEL_PICTURES set, the test's own picture of the screen may
  // fail to be written after it, for want of a descriptor too.
  const std::string text = stderrText.Text();
  EXPECT_EQ(
      text.substr(0, text.find('\n') + 1),
      std::string("quarbel: cannot read the settings: control.ini: ") + GetParam().why + "\n");
  EXPECT_TRUE(s.Display().Windows().empty());
  EXPECT_EQ(s.Ticks(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableSettings,
    testing::Values(UnreadableCase{"NoDescriptorLeft",
                                   [](const std::string&) { LimitDescriptors(); },
                                   "Too many open files"},
                    UnreadableCase{"DirectoryInItsPlace",
                                   [](const std::string& ini) {
                                     unlink(ini.c_str());
                                     mkdir(ini.c_str(), 0700);
                                   },
                                   "not a regular file"},
                    UnreadableCase{"TooLarge",
                                   [](const std::string& ini) {
                                     ASSERT_EQ(truncate(ini.c_str(),
                                                        platform::kernel::kMaxProfileFileSize + 1),
                                               0);
                                   },
                                   "larger than 256 MB"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
