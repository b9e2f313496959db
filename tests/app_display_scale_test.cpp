// The scale from its sources: --scale over GDK_SCALE over the display's own scale (a Wayland
// output's) over the desktop's Xft.dpi, and what each
// does with a value that is no scale; and --scale among the options.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/display_scale.h"
#include "app/options.h"
#include "base/exit_status.h"

namespace {

using platform::app::ChooseScale;
using platform::app::ScaleSources;

TEST(DisplayScale, ComesFromTheOptionThenGdkScaleThenTheDisplayThenTheDesktopsDpi) {
  struct Case {
    std::optional<int> option;
    std::optional<std::string> gdkScale;
    std::string dpi;
    int scale;
    bool error;
    bool warning;
    std::optional<int> displayScale = std::nullopt;
  };
  const std::vector<Case> cases = {
      {std::nullopt, std::nullopt, "", 1, false, false},  // nothing set
      {std::nullopt, std::nullopt, "96", 1, false, false},
      {std::nullopt, std::nullopt, "72", 1, false, false},
      {std::nullopt, std::nullopt, "143", 1, false, false},
      {std::nullopt, std::nullopt, "144", 2, false, false},
      {std::nullopt, std::nullopt, "168.5", 2, false, false},
      {std::nullopt, std::nullopt, "191", 2, false, false},
      {std::nullopt, std::nullopt, "192", 2, false, false},
      {std::nullopt, std::nullopt, "240", 3, false, false},
      {std::nullopt, std::nullopt, "288", 3, false, false},
      {std::nullopt, std::nullopt, "384", 4, false, false},
      {std::nullopt, std::nullopt, "1000", 4, false, false},  // more than 4 is 4
      {std::nullopt, std::nullopt, "0", 1, false, true},
      {std::nullopt, std::nullopt, "-96", 1, false, true},
      {std::nullopt, std::nullopt, "big", 1, false, true},
      {std::nullopt, std::nullopt, "192dpi", 1, false, true},
      {std::nullopt, std::string("2"), "96", 2, false, false},  // GDK_SCALE over Xft.dpi
      {std::nullopt, std::string("1"), "192", 1, false, false},
      {std::nullopt, std::string("4"), "", 4, false, false},
      {std::nullopt, std::string("0"), "", 1, true, false},
      {std::nullopt, std::string("5"), "", 1, true, false},
      {std::nullopt, std::string("abc"), "192", 1, true, false},
      {std::nullopt, std::string("1.5"), "", 1, true, false},
      {3, std::string("2"), "192", 3, false, false},         // --scale over both
      {1, std::string("abc"), "big", 1, false, false},       // and the others are not read
      {std::nullopt, std::nullopt, "", 2, false, false, 2},  // the display's own scale
      {std::nullopt, std::nullopt, "", 1, false, false, 1},
      {std::nullopt, std::nullopt, "96", 3, false, false, 3},  // over the dots per inch
      {std::nullopt, std::nullopt, "big", 2, false, false, 2},
      {std::nullopt, std::nullopt, "", 4, false, false, 6},      // more than 4 is 4
      {std::nullopt, std::string("1"), "", 1, false, false, 2},  // GDK_SCALE over it
      {1, std::nullopt, "", 1, false, false, 2},                 // and --scale
  };
  for (const Case& c : cases) {
    ScaleSources sources;
    sources.option = c.option;
    sources.gdkScale = c.gdkScale;
    sources.dpi = c.dpi;
    sources.displayScale = c.displayScale;
    const auto choice = ChooseScale(sources);
    const std::string what = "option " + (c.option ? std::to_string(*c.option) : "-") +
                             ", GDK_SCALE " + c.gdkScale.value_or("-") + ", dpi " + c.dpi +
                             ", display " +
                             (c.displayScale ? std::to_string(*c.displayScale) : "-");
    EXPECT_EQ(choice.scale, c.scale) << what;
    EXPECT_EQ(!choice.error.empty(), c.error) << what << ": " << choice.error;
    EXPECT_EQ(!choice.warning.empty(), c.warning) << what << ": " << choice.warning;
  }
  ScaleSources bad;
  bad.gdkScale = "abc";
  EXPECT_EQ(ChooseScale(bad).error, "GDK_SCALE needs a whole number from 1 to 4, not abc");
}

platform::app::ParsedOptions Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "quarbel");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  return platform::app::ParseOptions(static_cast<int>(argv.size()), argv.data());
}

TEST(DisplayScale, TheOptionTakesOneToFour) {
  for (const char* good : {"1", "2", "3", "4"}) {
    const auto parsed = Parse({"--scale", good, "/s"});
    ASSERT_FALSE(parsed.status) << good;
    EXPECT_EQ(parsed.options.scale, std::stoi(good));
    EXPECT_EQ(parsed.options.commandLine, "/s");
  }
  EXPECT_EQ(Parse({"--record", "out", "--scale", "2", "/s"}).options.scale, 2);
  EXPECT_EQ(Parse({"/s"}).options.scale, std::nullopt);
  for (std::vector<std::string> bad : std::vector<std::vector<std::string>>{{"--scale", "0"},
                                                                            {"--scale", "5"},
                                                                            {"--scale", "x"},
                                                                            {"--scale", "2x"},
                                                                            {"--scale", ""},
                                                                            {"--scale"}}) {
    testing::internal::CaptureStderr();
    const auto parsed = Parse(bad);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(parsed.status, platform::kStatusUsage) << bad.size();
    EXPECT_NE(err.find("--scale needs a whole number from 1 to 4"), std::string::npos) << err;
  }
}

}  // namespace
