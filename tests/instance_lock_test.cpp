// The instance lock: one holder per Windows directory.
#include "kernel/instance_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "kernel_test_support.h"

namespace {

using kernel_test::ModeOf;
using kernel_test::ScopedEnv;
using kernel_test::TempDir;
using platform::kernel::InstanceLock;

TEST(InstanceLock, TheFirstInstanceIsAlone) {
  TempDir dir;
  ScopedEnv windir("QUARBEL_WINDIR", dir.path().c_str());
  InstanceLock first;
  EXPECT_FALSE(first.AnotherInstanceRunning());
  EXPECT_TRUE(kernel_test::Exists(dir / "quarbel.lock"));
  EXPECT_EQ(ModeOf(dir / "quarbel.lock"), 0600u);
}

TEST(InstanceLock, ASecondInstanceSeesTheFirst) {
  TempDir dir;
  ScopedEnv windir("QUARBEL_WINDIR", dir.path().c_str());
  {
    InstanceLock first;
    InstanceLock second;
    EXPECT_FALSE(first.AnotherInstanceRunning());
    EXPECT_TRUE(second.AnotherInstanceRunning());
  }
  InstanceLock after;
  EXPECT_FALSE(after.AnotherInstanceRunning());
}

TEST(InstanceLock, AnotherProcessSeesTheHolder) {
  TempDir dir;
  ScopedEnv windir("QUARBEL_WINDIR", dir.path().c_str());
  InstanceLock holder;
  ASSERT_FALSE(holder.AnotherInstanceRunning());
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    InstanceLock mine;
    _exit(mine.AnotherInstanceRunning() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(InstanceLock, OtherWindowsDirectoriesDoNotMeet) {
  TempDir one, two;
  ScopedEnv windir("QUARBEL_WINDIR", one.path().c_str());
  InstanceLock first;
  ScopedEnv other("QUARBEL_WINDIR", two.path().c_str());
  InstanceLock second;
  EXPECT_FALSE(first.AnotherInstanceRunning());
  EXPECT_FALSE(second.AnotherInstanceRunning());
}

TEST(InstanceLock, CreatesTheWindowsDirectory) {
  TempDir dir;
  const std::string windows = dir / "a/b/windows";
  ScopedEnv windir("QUARBEL_WINDIR", windows.c_str());
  InstanceLock lock;
  EXPECT_FALSE(lock.AnotherInstanceRunning());
  EXPECT_EQ(ModeOf(windows), 0700u);
  EXPECT_TRUE(kernel_test::Exists(windows + "/quarbel.lock"));
}

TEST(InstanceLock, AnUnusableDirectoryMeansNoOtherInstance) {
  TempDir dir;
  kernel_test::WriteBytes(dir / "file", "x");
  const std::string below = dir / "file/windows";
  ScopedEnv windir("QUARBEL_WINDIR", below.c_str());
  InstanceLock lock;
  EXPECT_FALSE(lock.AnotherInstanceRunning());
}

TEST(InstanceLock, MovesWithItsLock) {
  TempDir dir;
  ScopedEnv windir("QUARBEL_WINDIR", dir.path().c_str());
  {
    InstanceLock first;
    const InstanceLock moved(std::move(first));
    EXPECT_FALSE(moved.AnotherInstanceRunning());
    const InstanceLock second;
    EXPECT_TRUE(second.AnotherInstanceRunning());
  }
  const InstanceLock after;
  EXPECT_FALSE(after.AnotherInstanceRunning());
}

}  // namespace
