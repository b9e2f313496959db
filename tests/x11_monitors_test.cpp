// The monitors that savers show on, from what the X server lists: cut to the screen, mirrors and
// monitors without area dropped, overlapping ones made one, the primary one first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/x11/monitors.h"

namespace {

using platform::Rect;
using platform::display::x11::ArrangeMonitors;

// A Rect holds two corners, not a corner and a size: a monitor from x 1920 to 3200 is 1280 wide.
// Monitors that merely share the edge at 1920 do not overlap.
const Rect kScreen{0, 0, 3200, 1200};

struct Layout {
  const char* name;
  std::vector<Rect> listed;
  // An index into `listed`, or -1 when no monitor is the primary one.
  int primary;
  std::vector<Rect> expected;
};

void PrintTo(const Layout& layout, std::ostream* out) { *out << layout.name; }

class Monitors : public ::testing::TestWithParam<Layout> {};

TEST_P(Monitors, AreArrangedForOneSaverEach) {
  const std::vector<Rect> got = ArrangeMonitors(GetParam().listed, GetParam().primary, kScreen);
  // Stops the test here on a wrong count, since the loop indexes both lists with the size of one.
  ASSERT_EQ(got.size(), GetParam().expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i], GetParam().expected[i]) << "monitor " << i;
  }
}

// Overlapping monitors become the rectangle around both: 0 to 2000 and 1800 to 3200 give 0 to 3200
// with the greater height of 1200, although the second reaches down only to 1000. A mirror goes
// even when it is the primary one, and the monitor that contains it comes first. An empty list
// gives the whole screen, so there is a place for a saver in any case.
INSTANTIATE_TEST_SUITE_P(
    Layouts, Monitors,
    ::testing::Values(
        Layout{"TwoUnequal",
               {{0, 0, 1920, 1200}, {1920, 0, 3200, 1024}},
               -1,
               {{0, 0, 1920, 1200}, {1920, 0, 3200, 1024}}},
        Layout{"PrimaryFirst",
               {{0, 0, 1920, 1200}, {1920, 0, 3200, 1024}},
               1,
               {{1920, 0, 3200, 1024}, {0, 0, 1920, 1200}}},
        Layout{"MirrorInsideAnother",
               {{0, 0, 1024, 768}, {0, 0, 1920, 1200}, {1920, 0, 3200, 1024}},
               0,
               {{0, 0, 1920, 1200}, {1920, 0, 3200, 1024}}},
        Layout{"TheSameTwice", {{0, 0, 1600, 1200}, {0, 0, 1600, 1200}}, -1, {{0, 0, 1600, 1200}}},
        Layout{"OverlappingBecomeOne",
               {{0, 0, 2000, 1200}, {1800, 0, 3200, 1000}},
               -1,
               {{0, 0, 3200, 1200}}},
        Layout{"ZeroSizeAndOffScreenDropped",
               {{100, 100, 100, 500}, {4000, 0, 5000, 1000}, {0, 0, 1600, 1200}},
               -1,
               {{0, 0, 1600, 1200}}},
        Layout{"CutToTheScreen", {{-100, 0, 1600, 1300}}, -1, {{0, 0, 1600, 1200}}},
        Layout{"NoneIsTheWholeScreen", {}, -1, {kScreen}}),
    [](const ::testing::TestParamInfo<Layout>& info) { return std::string(info.param.name); });

}  // namespace
