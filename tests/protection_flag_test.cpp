// The start-up code and the saver agree on where the password-protection flag is kept, so that
// the guardian runs for a saver that will ask for the password, and for no other.
#include <gtest/gtest.h>

#include <cstdint>

#include "app/saver_mode.h"
#include "child_process.h"
#include "kernel_test_support.h"
#include "qombix.h"
#include "skeleton.h"
#include "temp_dir.h"
#include "trakko.h"

namespace {

TEST(ProtectionFlag, WhatTheSaverWritesIsWhatTheStartUpCodeReads) {
  test_support::TempDir windir;
  kernel_test::ScopedEnv env("QUARBEL_WINDIR", windir.path().c_str());
  // The saver's globals that this sets stay in a process of the test's own.
  if (!child_process::ContinueTestInChild()) return;
  // The names, as WinMain and the configuration dialog load them.
  LoadString(hMainInstance, IDS_APPNAME, szAppName, sizeof(szAppName));
  GetIniEntries();
  for (const std::int16_t flag : {1, 0, 1}) {
    // As the configuration dialog's OK writes the check box.
    ASSERT_TRUE(WriteProfileInt(szAppName, szIsPassword, flag));
    GetIniSettings();
    EXPECT_EQ(bPassword, flag) << "the saver reads back what it wrote";
    EXPECT_EQ(platform::app::PasswordProtected(), flag != 0) << "after the saver wrote " << flag;
  }
}

}  // namespace
