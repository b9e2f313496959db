// The instance lock: which running instances of a Windows directory a new one counts.
#include "kernel/instance_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "kernel_test_support.h"
#include "temp_dir.h"

namespace {

using kernel_test::ModeOf;
using kernel_test::ScopedEnv;
using platform::kernel::InstanceLock;
using platform::kernel::InstanceMode;
using test_support::TempDir;

constexpr InstanceMode kSaver = InstanceMode::Saver;
constexpr InstanceMode kConfiguration = InstanceMode::Configuration;

// The variable is set before the lock is built and, as locals die in reverse order, is put back
// only after the lock is gone.
TEST(InstanceLock, TheFirstInstanceIsAlone) {
  TempDir dir;
  ScopedEnv windir("QUARBEL_WINDIR", dir.path().c_str());
  InstanceLock first(kSaver);
  EXPECT_FALSE(first.AnotherInstanceRunning());
  EXPECT_TRUE(kernel_test::Exists(dir / "quarbel.lock"));
  EXPECT_EQ(ModeOf(dir / "quarbel.lock"), 0600u);
}

// A saver counts only another saver, since a configuration dialog does not cover the screen; a
// configuration instance counts every other instance.
struct Meeting {
  const char* name;
  InstanceMode first;
  InstanceMode second;
  // What the second lock should answer. The first lock should answer false in all four cases, so
  // it needs no field.
  bool secondSeesFirst;
};

void PrintTo(const Meeting& meeting, std::ostream* out) { *out << meeting.name; }

class InstancesMeet : public ::testing::TestWithParam<Meeting> {};

TEST_P(InstancesMeet, TheSecondCountsTheFirstByItsMode) {
  const Meeting& m = GetParam();
  TempDir dir;
  ScopedEnv windir("QUARBEL_WINDIR", dir.path().c_str());
  {
    InstanceLock first(m.first);
    InstanceLock second(m.second);
    // Asked when the second lock already exists and still false, even for a configuration
    // instance, which counts all others: a later start does not change an earlier answer.
    EXPECT_FALSE(first.AnotherInstanceRunning());
    EXPECT_EQ(second.AnotherInstanceRunning(), m.secondSeesFirst);
  }
  // Both locks died with the block above, so a new one in the same directory must find none.
  InstanceLock after(m.second);
  EXPECT_FALSE(after.AnotherInstanceRunning());
}

INSTANTIATE_TEST_SUITE_P(
    Modes, InstancesMeet,
    ::testing::Values(Meeting{"SaverBesideSaver", kSaver, kSaver, true},
                      Meeting{"SaverBesideConfiguration", kConfiguration, kSaver, false},
                      Meeting{"ConfigurationBesideSaver", kSaver, kConfiguration, true},
                      Meeting{"ConfigurationBesideConfiguration", kConfiguration, kConfiguration,
                              true}),
    [](const ::testing::TestParamInfo<Meeting>& info) { return info.param.name; });

TEST(InstanceLock, ASaverStartedBesideAConfigurationInstanceIsSeenByTheNextOne) {
  TempDir dir;
  ScopedEnv windir("QUARBEL_WINDIR", dir.path().c_str());
  InstanceLock configuration(kConfiguration);
  InstanceLock saver(kSaver);
  ASSERT_FALSE(saver.AnotherInstanceRunning());
  // Temporary locks last until the end of their own statement, so the configuration lock on the
  // next line meets only the two named ones. The saver answered false itself, yet it must have
  // registered, since this new saver could not count the configuration instance.
  EXPECT_TRUE(InstanceLock(kSaver).AnotherInstanceRunning());
  EXPECT_TRUE(InstanceLock(kConfiguration).AnotherInstanceRunning());
}

TEST(InstanceLock, AnotherProcessSeesTheHolder) {
  TempDir dir;
  ScopedEnv windir("QUARBEL_WINDIR", dir.path().c_str());
  InstanceLock holder(kSaver);
  ASSERT_FALSE(holder.AnotherInstanceRunning());
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    InstanceLock mine(kSaver);
    // Exit code 0 means the child saw the holder. _exit runs no destructors, so the copies of the
    // holder and the directory that fork gave the child are not torn down there, and the child
    // never goes on into the test runner.
    _exit(mine.AnotherInstanceRunning() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(InstanceLock, OtherWindowsDirectoriesDoNotMeet) {
  TempDir one, two;
  ScopedEnv windir("QUARBEL_WINDIR", one.path().c_str());
  InstanceLock first(kSaver);
  ScopedEnv other("QUARBEL_WINDIR", two.path().c_str());
  InstanceLock second(kSaver);
  EXPECT_FALSE(first.AnotherInstanceRunning());
  EXPECT_FALSE(second.AnotherInstanceRunning());
}

TEST(InstanceLock, CreatesTheWindowsDirectory) {
  TempDir dir;
  const std::string windows = dir / "a/b/windows";
  ScopedEnv windir("QUARBEL_WINDIR", windows.c_str());
  InstanceLock lock(kSaver);
  EXPECT_FALSE(lock.AnotherInstanceRunning());
  EXPECT_EQ(ModeOf(windows), 0700u);
  EXPECT_TRUE(kernel_test::Exists(windows + "/quarbel.lock"));
}

TEST(InstanceLock, AnUnusableDirectoryMeansNoOtherInstance) {
  TempDir dir;
  // A regular file as a path component makes creating a directory below it fail even for root,
  // which permission bits would not.
  kernel_test::WriteBytes(dir / "file", "x");
  const std::string below = dir / "file/windows";
  ScopedEnv windir("QUARBEL_WINDIR", below.c_str());
  InstanceLock lock(kSaver);
  EXPECT_FALSE(lock.AnotherInstanceRunning());
}

TEST(InstanceLock, MovesWithItsLock) {
  TempDir dir;
  ScopedEnv windir("QUARBEL_WINDIR", dir.path().c_str());
  {
    InstanceLock first(kSaver);
    // The moved-from lock stays in scope, so second proves that the move handed the hold on rather
    // than dropping it; after then proves that destroying both objects releases it.
    const InstanceLock moved(std::move(first));
    EXPECT_FALSE(moved.AnotherInstanceRunning());
    const InstanceLock second(kSaver);
    EXPECT_TRUE(second.AnotherInstanceRunning());
  }
  const InstanceLock after(kSaver);
  EXPECT_FALSE(after.AnotherInstanceRunning());
}

}  // namespace
