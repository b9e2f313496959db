// The program's own options as the start-up code reads them: where the xscreensaver options may
// stand and what a window id is.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "app/options.h"

namespace {

using platform::app::ParseOptions;
using platform::app::ParseWindowId;

struct WindowId {
  const char* text;
  std::optional<unsigned long> id;
};

class WindowIds : public ::testing::TestWithParam<WindowId> {};

TEST_P(WindowIds, AreHexadecimalWithAPrefixOrDecimal) {
  EXPECT_EQ(ParseWindowId(GetParam().text), GetParam().id);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, WindowIds,
    ::testing::Values(WindowId{"0x1a00003", 0x1a00003}, WindowId{"0X1A00003", 0x1a00003},
                      WindowId{"27262979", 27262979}, WindowId{"0xffffffff", 0xffffffff},
                      WindowId{"0", std::nullopt}, WindowId{"0x0", std::nullopt},
                      WindowId{"", std::nullopt}, WindowId{"0x", std::nullopt},
                      WindowId{"1a00003", std::nullopt}, WindowId{"-5", std::nullopt},
                      WindowId{"+5", std::nullopt}, WindowId{"0x100000000", std::nullopt},
                      WindowId{" 12", std::nullopt}, WindowId{"12 ", std::nullopt}),
    [](const ::testing::TestParamInfo<WindowId>& info) {
      std::string name = "Case" + std::to_string(info.index);
      return name;
    });

// Runs the parser on a command line; an empty `xscreensaverWindow` leaves it unset.
platform::app::ParsedOptions Parse(std::vector<std::string> args,
                                   const char* xscreensaverWindow = nullptr) {
  if (xscreensaverWindow != nullptr) {
    setenv("XSCREENSAVER_WINDOW", xscreensaverWindow, 1);
  } else {
    unsetenv("XSCREENSAVER_WINDOW");
  }
  args.insert(args.begin(), "quarbel");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  platform::app::ParsedOptions parsed = ParseOptions(static_cast<int>(argv.size()), argv.data());
  unsetenv("XSCREENSAVER_WINDOW");
  return parsed;
}

TEST(HackOptions, StandAnywhereAndMeanSaverMode) {
  struct Case {
    std::vector<std::string> args;
    const char* xscreensaverWindow;
    unsigned long window;
  };
  for (const Case& c : std::vector<Case>{
           {{"--root"}, nullptr, 0},
           {{"--root"}, "0x2a", 0x2a},
           {{"--root"}, "42", 42},
           {{"/c", "--window-id", "0x10"}, nullptr, 0x10},
           {{"--root", "--window-id", "0x10"}, "0x2a", 0x10},
           {{"--window-id", "16", "--root"}, nullptr, 16},
       }) {
    platform::app::ParsedOptions parsed = Parse(c.args, c.xscreensaverWindow);
    ASSERT_FALSE(parsed.status) << c.args[0];
    ASSERT_TRUE(parsed.options.hack) << c.args[0];
    EXPECT_EQ(parsed.options.hack->window, c.window) << c.args[0];
    EXPECT_EQ(parsed.options.commandLine, "/s") << c.args[0];
  }
}

TEST(HackOptions, WithoutThemTheCommandLineIsTheSaversAndNoHack) {
  platform::app::ParsedOptions parsed = Parse({"/c"}, "0x2a");
  ASSERT_FALSE(parsed.status);
  EXPECT_FALSE(parsed.options.hack);
  EXPECT_EQ(parsed.options.commandLine, "/c");
}

TEST(BackendOptions, ChooseTheDisplayAndLeaveTheCommandLine) {
  struct Case {
    std::vector<std::string> args;
    platform::app::Backend backend;
  };
  for (const Case& c : std::vector<Case>{
           {{"/s"}, platform::app::Backend::Automatic},
           {{"--x11", "/s"}, platform::app::Backend::X11},
           {{"--wayland", "/s"}, platform::app::Backend::Wayland},
           {{"--wayland", "--wayland", "/s"}, platform::app::Backend::Wayland},
       }) {
    platform::app::ParsedOptions parsed = Parse(c.args);
    ASSERT_FALSE(parsed.status) << c.args[0];
    EXPECT_EQ(parsed.options.backend, c.backend) << c.args[0];
    EXPECT_EQ(parsed.options.commandLine, "/s") << c.args[0];
  }
}

TEST(HackOptions, DoNotGoWithTheRecorder) {
  testing::internal::CaptureStderr();
  platform::app::ParsedOptions parsed = Parse({"--record", "/tmp/x", "--root"});
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(parsed.status, 2);
  EXPECT_NE(err.find("not with --record"), std::string::npos) << err;
}

}  // namespace
