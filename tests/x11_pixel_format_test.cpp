// The conversion between the framebuffer's XRGB pixels and those of the TrueColor screens that
// the X11 backend shows them on.
#include <gtest/gtest.h>

#include "display/x11/pixel_format.h"

namespace {

using platform::display::x11::PixelFormat;

struct Layout {
  const char* name;
  unsigned long red, green, blue;
  std::uint32_t orange;  // the pixel of XRGB 0xFF8040
};

void PrintTo(const Layout& layout, std::ostream* out) { *out << layout.name; }

class PixelFormatOf : public ::testing::TestWithParam<Layout> {};

TEST_P(PixelFormatOf, CutsEachChannelToItsBitsAndWidensItBack) {
  const Layout& l = GetParam();
  const PixelFormat format(l.red, l.green, l.blue);
  EXPECT_EQ(format.FromXrgb(0xFF8040), l.orange);
  EXPECT_EQ(format.FromXrgb(0x000000), 0u);
  EXPECT_EQ(format.FromXrgb(0xFFFFFF), l.red | l.green | l.blue);
  // White and black stay white and black; what a screen can show comes back unchanged.
  EXPECT_EQ(format.ToXrgb(l.red | l.green | l.blue), 0xFFFFFFu);
  EXPECT_EQ(format.ToXrgb(0), 0u);
  for (std::uint32_t c : {0x123456u, 0xFEDCBAu, 0x80FF01u}) {
    const std::uint32_t shown = format.FromXrgb(c);
    EXPECT_EQ(format.FromXrgb(format.ToXrgb(shown)), shown) << std::hex << c;
  }
  EXPECT_EQ(format.IsXrgb(), l.red == 0xFF0000 && l.green == 0xFF00 && l.blue == 0xFF);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, PixelFormatOf,
    ::testing::Values(Layout{"Depth15", 0x7C00, 0x03E0, 0x001F, 0x7E08},
                      Layout{"Depth16", 0xF800, 0x07E0, 0x001F, 0xFC08},
                      Layout{"Depth24", 0xFF0000, 0x00FF00, 0x0000FF, 0xFF8040},
                      Layout{"Depth30", 0x3FF00000, 0x000FFC00, 0x000003FF, 0x3FF80901},
                      Layout{"Bgr24", 0x0000FF, 0x00FF00, 0xFF0000, 0x4080FF}),
    [](const ::testing::TestParamInfo<Layout>& info) { return info.param.name; });

TEST(PixelFormat, WidensFewBitsByRepeatingThem) {
  const PixelFormat format(0xF800, 0x07E0, 0x001F);
  // Red 10110 becomes 10110101, green 101101 becomes 10110110, blue 00001 becomes 00001000.
  EXPECT_EQ(format.ToXrgb(0b10110'101101'00001), 0xB5B608u);
}

}  // namespace
