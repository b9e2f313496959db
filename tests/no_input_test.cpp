// A program that waits for input that never comes ends with a status of its own, on the null
// display that a session without a display has and on the headless screen alike.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/session.h"
#include "base/exit_status.h"
#include "display/headless/headless_display.h"
#include "windows.h"

namespace {

TEST(NoInput, AWaitWithNothingToComeEndsTheProgramOnTheNullDisplay) {
  MSG msg;
  EXPECT_FALSE(GetMessage(&msg, HWND(), 0, 0));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, static_cast<WPARAM>(platform::kStatusNoInput));
}

// The messages that the program took before its last wait.
std::vector<UINT> g_taken;

int PASCAL WaitForEverything(HINSTANCE, HINSTANCE, LPSTR, int) {
  MSG msg;
  while (GetMessage(&msg, HWND(), 0, 0)) g_taken.push_back(msg.message);
  return static_cast<int>(msg.wParam);
}

TEST(NoInput, OnTheHeadlessScreenTheProgramEndsOnceNothingIsScheduled) {
  auto display = std::make_unique<platform::display::HeadlessDisplay>(
      64, 48, std::vector<std::uint32_t>(64 * 48, 0));
  platform::display::HeadlessDisplay& d = *display;
  platform::app::Session session(std::move(display));
  // Long after anything else, and the program gets it first.
  d.At(100000, [&d] { PostMessage(HWND(), WM_USER, 0, 0); });
  g_taken.clear();
  EXPECT_EQ(session.Run("", WaitForEverything, platform::app::Instances::Many),
            platform::kStatusNoInput);
  EXPECT_EQ(g_taken, std::vector<UINT>{WM_USER});
  EXPECT_EQ(d.Now(), 100000u);
}

}  // namespace
