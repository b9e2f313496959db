// A picture shrunk on the client for a preview that the X server cannot scale: each pixel the
// mean of those under it, the parts outside the one asked for left as they were.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "display/x11/shrink.h"

namespace {

using platform::Rect;
using platform::display::x11::Shrink;

struct ShrinkCase {
  const char* name;
  int fromWidth, fromHeight;
  std::vector<std::uint32_t> from;
  int toWidth, toHeight;
  Rect part;
  std::vector<std::uint32_t> to;  // 0x777777 where nothing was written
};

void PrintTo(const ShrinkCase& c, std::ostream* out) { *out << c.name; }

class Shrunk : public ::testing::TestWithParam<ShrinkCase> {};

TEST_P(Shrunk, EachPixelIsTheMeanOfThoseUnderIt) {
  const ShrinkCase& c = GetParam();
  std::vector<std::uint32_t> to(static_cast<std::size_t>(c.toWidth) * c.toHeight, 0x777777);
  Shrink(c.from.data(), c.fromWidth, c.fromHeight, to.data(), c.toWidth, c.toHeight, c.part);
  EXPECT_EQ(to, c.to);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, Shrunk,
    ::testing::Values(
        // Each channel on its own: no carry from one into the next.
        ShrinkCase{"HalvedEachWay",
                   4,
                   2,
                   {0xFF0000, 0x00FF00, 0x000000, 0x0000FF,  //
                    0x0000FF, 0xFFFFFF, 0x000000, 0x0000FF},
                   2,
                   1,
                   {0, 0, 2, 1},
                   {0x808080, 0x000080}},
        // Three columns into two: the first and the last two.
        ShrinkCase{"UnevenSpans",
                   3,
                   1,
                   {0x000000, 0x0000FF, 0x0000FF},
                   2,
                   1,
                   {0, 0, 2, 1},
                   {0x000000, 0x0000FF}},
        // A thin line is not lost between samples: it shows, fainter.
        ShrinkCase{"ThinLineStaysVisible",
                   4,
                   1,
                   {0x000000, 0xFFFFFF, 0x000000, 0x000000},
                   1,
                   1,
                   {0, 0, 1, 1},
                   {0x404040}},
        ShrinkCase{"MeanRoundedToTheNearest",
                   3,
                   1,
                   {0x000001, 0x000001, 0x000000},
                   1,
                   1,
                   {0, 0, 1, 1},
                   {0x000001}},
        ShrinkCase{"SameSizeIsACopy",
                   2,
                   1,
                   {0x123456, 0xABCDEF},
                   2,
                   1,
                   {0, 0, 2, 1},
                   {0x123456, 0xABCDEF}},
        ShrinkCase{"OnlyThePartAskedFor",
                   4,
                   2,
                   {0xFF0000, 0xFF0000, 0x00FF00, 0x00FF00,  //
                    0xFF0000, 0xFF0000, 0x00FF00, 0x00FF00},
                   2,
                   1,
                   {1, 0, 2, 1},
                   {0x777777, 0x00FF00}},
        ShrinkCase{"PartBeyondThePictureIsCut", 2, 2, {1, 1, 1, 1}, 1, 1, {-5, -5, 9, 9}, {1}}),
    [](const ::testing::TestParamInfo<ShrinkCase>& info) { return info.param.name; });

}  // namespace
