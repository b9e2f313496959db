// A program that waits for input that never comes ends with a status of its own, on the null
// display that a session without a display has and on the headless screen alike.
#include <gtest/gtest.h>

#include "base/exit_status.h"
#include "scenario.h"
#include "windows.h"

namespace {

TEST(NoInput, AWaitWithNothingToComeEndsTheProgramOnTheNullDisplay) {
  MSG msg;
  EXPECT_FALSE(GetMessage(&msg, HWND(), 0, 0));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, static_cast<WPARAM>(platform::kStatusNoInput));
}

TEST(NoInput, AConfigurationDialogThatNobodyAnswersEndsWithItsStatus) {
  scenario::Scenario s;
  EXPECT_EQ(s.Run("/c"), platform::kStatusNoInput);
  EXPECT_EQ(s.Ticks(), 0);
}

}  // namespace
