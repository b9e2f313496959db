// The picture that --desktop puts on the headless screen: the file's own pixels, centred on black
// whatever the sizes of picture and screen.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/desktop_picture.h"
#include "app/png.h"

namespace {

namespace fs = std::filesystem;

// Pixels named by letters, row by row: '.' is black, any other letter a colour of its own.
std::vector<std::uint32_t> Pixels(const std::vector<std::string>& rows) {
  std::vector<std::uint32_t> pixels;
  for (const std::string& row : rows) {
    for (char c : row) pixels.push_back(c == '.' ? 0 : 0x00400000u + static_cast<unsigned char>(c));
  }
  return pixels;
}

struct Placement {
  const char* name;
  std::vector<std::string> picture;
  int width, height;  // the screen's
  std::vector<std::string> screen;
};

void PrintTo(const Placement& c, std::ostream* out) { *out << c.name; }

class DesktopFile : public testing::TestWithParam<Placement> {};

TEST_P(DesktopFile, IsCentredOnBlackInItsOwnPixels) {
  const Placement& c = GetParam();
  char pattern[] = "/tmp/quarbel-desktop-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path file = fs::path(pattern) / "desk.png";
  const std::vector<std::uint32_t> picture = Pixels(c.picture);
  ASSERT_TRUE(platform::app::WritePng(file.string(), static_cast<int>(c.picture[0].size()),
                                      static_cast<int>(c.picture.size()), picture.data()));
  std::string error;
  const auto screen = platform::app::DesktopPicture(file.string(), c.width, c.height, error);
  fs::remove_all(pattern);
  ASSERT_TRUE(screen) << error;
  EXPECT_EQ(*screen, Pixels(c.screen));
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, DesktopFile,
    testing::Values(Placement{"SameSize", {"ab", "cd"}, 2, 2, {"ab", "cd"}},
                    Placement{"Smaller", {"ab", "cd"}, 4, 4, {"....", ".ab.", ".cd.", "...."}},
                    // An odd difference leaves the extra column or row on the right or below.
                    Placement{"SmallerByAnOddCount", {"ab"}, 5, 2, {".ab..", "....."}},
                    Placement{"Larger", {"abcd", "efgh", "ijkl", "mnop"}, 2, 2, {"fg", "jk"}},
                    Placement{"LargerByAnOddCount", {"abcde", "fghij"}, 2, 1, {"bc"}},
                    Placement{"WiderButLower", {"abcd"}, 2, 3, {"..", "bc", ".."}}),
    [](const testing::TestParamInfo<Placement>& info) { return info.param.name; });

}  // namespace
