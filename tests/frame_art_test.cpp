// The walking man's three frames and the saver's icon: their format, their palette and what they
// show. The checks run on the bytes of a device-independent bitmap (BITMAPINFOHEADER, palette,
// bits), as the bitmap and icon resources hold them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "case_name.h"
#include "kernel/resources.h"

namespace {

using Bytes = std::span<const std::uint8_t>;

// Reads two bytes, low byte first, so 0x28 0x00 gives 40. The size check throws instead of reading
// past the span, and the uncaught exception then fails the test that asked for the bytes.
std::uint16_t U16(Bytes bytes, std::size_t offset) {
  if (offset + 2 > bytes.size()) throw std::out_of_range("truncated");
  return static_cast<std::uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

// Joins two little-endian halves. The cast to 32 unsigned bits comes before the shift, because a
// 16-bit value promoted to int could overflow when shifted by 16.
std::uint32_t U32(Bytes bytes, std::size_t offset) {
  return U16(bytes, offset) | static_cast<std::uint32_t>(U16(bytes, offset + 2)) << 16;
}

// Where the art comes from: the program's compiled resources.

// The bitmap resource of the frame.
Bytes FrameDib(std::string_view name) {
  // The bytes start straight at the BITMAPINFOHEADER: a bitmap resource carries no file header, so
  // ParseDib can read from offset 0.
  return platform::kernel::FindResourceData(platform::kernel::ResourceType::Bitmap, name);
}

// The first four fields are what the icon group claims; the image has a header of its own.
// IconTest checks both, since the two could disagree.
struct IconEntry {
  int width;
  int height;
  int colours;
  int bits_per_pixel;
  Bytes image;  // BITMAPINFOHEADER (twice the height), palette, colour bits, AND mask
};

// The only image of icon 100, with what the icon group says of it.
IconEntry SaverIcon() {
  const Bytes group = platform::kernel::FindResourceData(platform::kernel::ResourceType::GroupIcon,
                                                         MAKEINTRESOURCE(100));
  // The group must start with 0, then type 1 (icon), then a count of exactly 1. Otherwise the
  // entry returned has an empty image, on which ParseDib throws at its first read.
  if (U16(group, 0) != 0 || U16(group, 2) != 1 || U16(group, 4) != 1) return {};
  // The group's header takes 6 bytes and its first entry 14, whose last two hold the id of the
  // image resource: 6 + 12 = 18.
  const Bytes image = platform::kernel::FindResourceData(platform::kernel::ResourceType::Icon,
                                                         MAKEINTRESOURCE(U16(group, 18)));
  // Offsets within the entry at byte 6: width, height and colour count are single bytes, and the
  // bit depth is the 16-bit value 6 bytes in.
  return {group[6], group[7], group[8], U16(group, 12), image};
}

// Reading a DIB.

struct Rgb {
  std::uint8_t red;
  std::uint8_t green;
  std::uint8_t blue;
  bool operator==(const Rgb&) const = default;
};

// The order matters: the palette tests compare entry by entry, and the Colour values below are
// indices into this table.
constexpr std::array<Rgb, 16> kStandardPalette = {{
    {0, 0, 0},
    {128, 0, 0},
    {0, 128, 0},
    {128, 128, 0},
    {0, 0, 128},
    {128, 0, 128},
    {0, 128, 128},
    {128, 128, 128},
    {192, 192, 192},
    {255, 0, 0},
    {0, 255, 0},
    {255, 255, 0},
    {0, 0, 255},
    {255, 0, 255},
    {0, 255, 255},
    {255, 255, 255},
}};

// Palette indices, not RGB values: kDarkYellow is 3, and entry 3 is {128, 128, 0}. The enum is
// unscoped so that its values compare directly with the ints that Dib::At returns.
enum Colour : std::uint8_t {
  kBlack = 0,
  kDarkRed = 1,
  kDarkYellow = 3,
  kDarkBlue = 4,
  kDarkMagenta = 5,
  kGrey = 7,  // the key colour
  kRed = 9,
  kYellow = 11,
  kWhite = 15,
};

// Both ends are inclusive, so a box is right - left + 1 columns wide, and loops over it run with
// <=. A box with right < left is empty; Extent returns one when it finds nothing.
struct Box {
  int left;
  int top;
  int right;   // inclusive
  int bottom;  // inclusive
  bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
  bool operator==(const Box&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it when a comparison of boxes fails,
// in place of a dump of the raw bytes.
void PrintTo(const Box& box, std::ostream* out) {
  *out << "columns " << box.left << " to " << box.right << ", rows " << box.top << " to "
       << box.bottom;
}

// The header fields are kept as they were read, even when the format is not one that ParseDib
// decodes; palette and pixels then stay empty.
struct Dib {
  std::uint32_t header_size = 0;
  int width = 0;
  int stored_height = 0;  // positive: rows bottom-up
  int planes = 0;
  int bits_per_pixel = 0;
  std::uint32_t compression = 0;
  std::uint32_t colours_used = 0;
  std::vector<Rgb> palette;
  std::vector<std::uint8_t> pixels;  // palette indices, top row first
  std::vector<bool> transparent;     // the AND mask, top row first; empty for a bitmap

  // Worked out from the pixels actually decoded, not from the header, so it is 0 for a bitmap that
  // was not decoded and half of stored_height for an icon. The max avoids dividing by a zero
  // width.
  int height() const { return static_cast<int>(pixels.size()) / std::max(width, 1); }
  // There is no bounds check: callers must keep x and y inside the picture. An x just past the
  // right border would silently read the next row.
  int At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
  // Only for a Dib parsed with its mask; for a plain bitmap the vector is empty and must not be
  // indexed.
  bool IsTransparent(int x, int y) const {
    return transparent[static_cast<std::size_t>(y * width + x)];
  }
};

// Parses a 4-bit DIB; with_and_mask for an icon image, whose header gives twice the height.
Dib ParseDib(Bytes bytes, bool with_and_mask) {
  Dib dib;
  dib.header_size = U32(bytes, 0);
  // Width and height are signed in the format. A negative height marks rows stored top-down, which
  // the check below turns away.
  dib.width = static_cast<std::int32_t>(U32(bytes, 4));
  dib.stored_height = static_cast<std::int32_t>(U32(bytes, 8));
  dib.planes = U16(bytes, 12);
  dib.bits_per_pixel = U16(bytes, 14);
  dib.compression = U32(bytes, 16);
  dib.colours_used = U32(bytes, 32);
  // Anything but a 4-bit, bottom-up bitmap with a 40-byte header comes back with its header fields
  // only. Its height() is then 0, which stops the fixtures in SetUp before a test indexes a pixel.
  if (dib.header_size != 40 || dib.bits_per_pixel != 4 || dib.width <= 0 ||
      dib.stored_height <= 0) {
    return dib;
  }
  // Zero means the full palette for the depth, which is 16 entries at 4 bits.
  const int colours = dib.colours_used == 0 ? 16 : static_cast<int>(dib.colours_used);
  if (bytes.size() < 40 + 4 * static_cast<std::size_t>(colours)) {
    throw std::out_of_range("truncated palette");
  }
  for (int i = 0; i < colours; ++i) {
    const std::size_t entry = 40 + 4 * static_cast<std::size_t>(i);
    // A palette entry is stored as blue, green, red and an unused byte, so the order is turned
    // round here.
    dib.palette.push_back({bytes[entry + 2], bytes[entry + 1], bytes[entry]});
  }
  // An icon's header counts the colour rows and the mask rows together: 64 stored for a picture 32
  // high.
  const int height = with_and_mask ? dib.stored_height / 2 : dib.stored_height;
  // Each row is padded to a multiple of 4 bytes. A frame's 168 pixels take 672 bits, or 84 bytes;
  // the icon's 32 pixels take 16 bytes of colour and, at one bit each, 4 bytes of mask.
  const std::size_t colour_row = static_cast<std::size_t>((dib.width * 4 + 31) / 32 * 4);
  const std::size_t mask_row = static_cast<std::size_t>((dib.width + 31) / 32 * 4);
  const std::size_t colour_bits = 40 + 4 * static_cast<std::size_t>(colours);
  // The mask follows directly after the colour bits. For the icon with 16 colours, colour starts
  // at 40 + 64 = 104, the mask at 104 + 16 * 32 = 616, and the end is 616 + 4 * 32 = 744.
  const std::size_t mask_bits = colour_bits + colour_row * static_cast<std::size_t>(height);
  const std::size_t end =
      with_and_mask ? mask_bits + mask_row * static_cast<std::size_t>(height) : mask_bits;
  // This one check covers the loops below, which index the bytes without further tests.
  if (bytes.size() < end) throw std::out_of_range("truncated bits");
  for (int y = 0; y < height; ++y) {
    // Rows are stored bottom-up: the top row, y = 0, is the last one stored. The mask is flipped
    // in the same way.
    const std::size_t row = static_cast<std::size_t>(height - 1 - y);
    for (int x = 0; x < dib.width; ++x) {
      const std::uint8_t pair =
          bytes[colour_bits + row * colour_row + static_cast<std::size_t>(x / 2)];
      // Two pixels share a byte, the left one in the high four bits.
      dib.pixels.push_back(x % 2 == 0 ? pair >> 4 : pair & 0x0f);
      if (with_and_mask) {
        const std::uint8_t bits =
            bytes[mask_bits + row * mask_row + static_cast<std::size_t>(x / 8)];
        // The leftmost of eight pixels is the highest bit, and a set bit means that the screen
        // shows through.
        dib.transparent.push_back((bits & (0x80 >> (x % 8))) != 0);
      }
    }
  }
  return dib;
}

// The smallest box around the pixels within the area whose colour the predicate accepts.
template <typename Accepts>
Box Extent(const Dib& dib, const Box& area, Accepts accepts) {
  // Starts inside out, so that the first accepted pixel sets all four sides. With no match it
  // stays {width, height, -1, -1}, which callers must tell from a real box by right < left.
  Box extent{dib.width, dib.height(), -1, -1};
  for (int y = 0; y < dib.height(); ++y) {
    for (int x = 0; x < dib.width; ++x) {
      if (!area.Contains(x, y) || !accepts(dib.At(x, y))) continue;
      extent = {std::min(extent.left, x), std::min(extent.top, y), std::max(extent.right, x),
                std::max(extent.bottom, y)};
    }
  }
  return extent;
}

// The lambda holds its own copy of the list, so it stays valid after this function's parameter is
// gone.
auto OneOf(std::vector<int> colours) {
  return [colours](int colour) {
    return std::find(colours.begin(), colours.end(), colour) != colours.end();
  };
}

// The two colours of the skin checker. Yellow also fills the crescent and the grip, so searches
// with this must leave those out.
bool IsPale(int colour) { return colour == kYellow || colour == kWhite; }

// The walking man.

constexpr int kFrameWidth = 168;
constexpr int kFrameHeight = 189;
constexpr Box kWholeFrame{0, 0, kFrameWidth - 1, kFrameHeight - 1};
constexpr int kFigureTop = 27;
constexpr int kFigureBottom = 185;
// Rows and columns of the yellow and dark yellow only; PulloverCrescentAndGripFillTheirBoxes
// demands this box exactly, so a change to the art must change it too.
constexpr Box kCrescent{141, 28, 167, 80};
// Key-coloured pixels line the crescent's top, in the row above its yellow.
constexpr Box kCrescentWithTopEdge{141, kFigureTop, 167, 80};
constexpr Box kGrip{141, 115, 167, 151};
constexpr Box kPullover{62, 37, 143, 123};
constexpr Box kFaceRows{0, 47, kFrameWidth - 1, 70};
constexpr Box kHandRows{0, 118, kFrameWidth - 1, 138};
// Below the grip only the legs are drawn; the shoes lie in these rows.
constexpr Box kShoeRows{0, 160, kFrameWidth - 1, kFigureBottom};
// What only the legs can change: below the waist and left of the hands.
constexpr Box kLegs{0, 91, 119, kFrameHeight - 1};
// The first is the frame with the legs together, the other two are strides;
// OnlyTheLegsDifferBetweenTheFrames compares both strides with the first.
constexpr std::array kFrameNames = {"TRAKKO", "TRAKKO1", "TRAKKO2"};

// Parses each frame once and keeps it for the whole run. The references handed out stay valid
// while more frames are added, because a std::map does not move its elements. If parsing throws,
// nothing is stored.
const Dib& Frame(std::string_view name) {
  static std::map<std::string, Dib, std::less<>> frames;
  auto found = frames.find(name);
  if (found == frames.end()) {
    found = frames.emplace(std::string(name), ParseDib(FrameDib(name), false)).first;
  }
  return found->second;
}

class FrameTest : public testing::TestWithParam<const char*> {
 protected:
  // The tests index pixels by the constants, not by the bitmap's own size, and At does not check.
  // A frame of another size must therefore stop here, which is why these are ASSERTs.
  void SetUp() override {
    ASSERT_EQ(frame().width, kFrameWidth);
    ASSERT_EQ(frame().height(), kFrameHeight);
  }
  const Dib& frame() const { return Frame(GetParam()); }
};

TEST_P(FrameTest, IsAnUncompressedBottomUpFourBitBitmapWithTheStandardPalette) {
  EXPECT_EQ(frame().header_size, 40u);
  EXPECT_EQ(frame().stored_height, kFrameHeight);
  EXPECT_EQ(frame().planes, 1);
  EXPECT_EQ(frame().bits_per_pixel, 4);
  EXPECT_EQ(frame().compression, 0u);
  EXPECT_EQ(frame().palette, std::vector<Rgb>(kStandardPalette.begin(), kStandardPalette.end()));
}

TEST_P(FrameTest, FigureFillsRows27To185AndTouchesTheRightBorder) {
  // Key-coloured pixels count as figure here: the crescent's yellow starts only at row 28, one
  // below the top expected.
  const Box figure = Extent(frame(), kWholeFrame, [](int colour) { return colour != kBlack; });
  EXPECT_EQ(figure.top, kFigureTop);
  EXPECT_EQ(figure.bottom, kFigureBottom);
  EXPECT_EQ(figure.right, kFrameWidth - 1);
}

TEST_P(FrameTest, FortyOneKeyPixelsOpenTheFiguresOutlines) {
  int key_pixels = 0;
  for (int y = 0; y < kFrameHeight; ++y) {
    for (int x = 0; x < kFrameWidth; ++x) {
      if (frame().At(x, y) != kGrey) continue;
      ++key_pixels;
      SCOPED_TRACE(testing::Message() << "key pixel at column " << x << ", row " << y);
      bool next_to_figure = false;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          // Neighbours outside the frame are skipped, as At would read a wrong pixel or past the
          // end. The pixel itself needs no exception: it is grey, and grey does not count as
          // figure.
          if (!kWholeFrame.Contains(x + dx, y + dy)) continue;
          const int colour = frame().At(x + dx, y + dy);
          next_to_figure = next_to_figure || (colour != kBlack && colour != kGrey);
        }
      }
      EXPECT_TRUE(next_to_figure);
      EXPECT_TRUE(kCrescentWithTopEdge.Contains(x, y) || kPullover.Contains(x, y) ||
                  kFaceRows.Contains(x, y) || kHandRows.Contains(x, y));
    }
  }
  EXPECT_EQ(key_pixels, 41);
}

// The search box narrows where the colours are looked for, since yellow and dark yellow occur in
// several parts; the extent is the exact box they must then fill.
struct Region {
  const char* what;
  std::vector<int> colours;
  Box search;
  Box extent;
};

TEST_P(FrameTest, PulloverCrescentAndGripFillTheirBoxes) {
  // Crescent and grip share their columns and colours, so the searches are split between rows 100
  // and 101. The grip's ends at row 159, above the rows of the shoes, which use dark yellow too.
  const Region regions[] = {
      {"pullover", {kDarkMagenta}, kWholeFrame, kPullover},
      {"crescent", {kYellow, kDarkYellow}, {141, 0, 167, 100}, kCrescent},
      {"grip", {kYellow, kDarkYellow}, {141, 101, 167, kShoeRows.top - 1}, kGrip},
  };
  for (const Region& region : regions) {
    SCOPED_TRACE(region.what);
    EXPECT_EQ(Extent(frame(), region.search, OneOf(region.colours)), region.extent);
  }
}

// Each pixel of the colour must lie in at least one of the boxes. A colour that does not occur at
// all passes.
struct Placement {
  const char* what;
  int colour;
  std::vector<Box> allowed;
};

TEST_P(FrameTest, EachColourStaysWhereItsPartIs) {
  const Placement placements[] = {
      {"trousers", kDarkBlue, {{0, 80, 120, kFigureBottom - 1}}},
      {"shoe leather", kDarkRed, {kShoeRows}},
      {"shading of crescent, grip and shoes", kDarkYellow, {kCrescent, kGrip, kShoeRows}},
      {"crescent, grip and skin", kYellow, {kCrescent, kGrip, kFaceRows, kHandRows}},
      {"mouth", kRed, {kFaceRows}},
  };
  for (const Placement& placement : placements) {
    SCOPED_TRACE(placement.what);
    for (int y = 0; y < kFrameHeight; ++y) {
      for (int x = 0; x < kFrameWidth; ++x) {
        if (frame().At(x, y) != placement.colour) continue;
        EXPECT_TRUE(std::any_of(placement.allowed.begin(), placement.allowed.end(),
                                [&](const Box& box) { return box.Contains(x, y); }))
            << "column " << x << ", row " << y;
      }
    }
  }
}

TEST_P(FrameTest, FaceAndHandsArePaleCheckersInTheirRows) {
  // White is what tells skin from the yellow crescent and grip. Splitting the frame at row 100
  // separates the face from the hands.
  const auto is_white = [](int colour) { return colour == kWhite; };
  const Box face = Extent(frame(), {0, 0, kFrameWidth - 1, 99}, is_white);
  const Box hands = Extent(frame(), {0, 100, kFrameWidth - 1, kFrameHeight - 1}, is_white);
  EXPECT_EQ(face.top, kFaceRows.top);
  EXPECT_EQ(face.bottom, kFaceRows.bottom);
  EXPECT_EQ(hands.top, kHandRows.top);
  EXPECT_EQ(hands.bottom, kHandRows.bottom);
  // The border is left out so that all four neighbours exist.
  for (int y = 1; y < kFrameHeight - 1; ++y) {
    for (int x = 1; x < kFrameWidth - 1; ++x) {
      if (frame().At(x, y) != kWhite) continue;
      const std::array neighbours = {frame().At(x - 1, y), frame().At(x + 1, y),
                                     frame().At(x, y - 1), frame().At(x, y + 1)};
      // In a checker no two whites touch side by side. One yellow neighbour is enough, so a white
      // pixel at the rim of the skin passes.
      EXPECT_EQ(std::count(neighbours.begin(), neighbours.end(), kWhite), 0)
          << "column " << x << ", row " << y;
      EXPECT_GT(std::count(neighbours.begin(), neighbours.end(), kYellow), 0)
          << "column " << x << ", row " << y;
    }
  }
}

TEST_P(FrameTest, ShoesAreABrownChecker) {
  for (int y = kShoeRows.top; y <= kShoeRows.bottom; ++y) {
    for (int x = 0; x + 1 < kFrameWidth; ++x) {
      const int colour = frame().At(x, y);
      if (colour != kDarkRed && colour != kDarkYellow) continue;
      // Looking only right and down still compares each adjoining pair within the shoe rows. Two
      // equal shoe colours side by side fail; a neighbour of another colour is fine. Row y + 1 is
      // at most 186, still inside the frame.
      EXPECT_NE(frame().At(x + 1, y), colour) << "column " << x << ", row " << y;
      EXPECT_NE(frame().At(x, y + 1), colour) << "column " << x << ", row " << y;
    }
  }
}

TEST_P(FrameTest, ShortRedStrokeStandsInFrontOfTheFace) {
  const Box stroke = Extent(frame(), kWholeFrame, [](int colour) { return colour == kRed; });
  // Without any red, Extent gives left 168 and right -1, and the limits on the width below would
  // pass.
  ASSERT_GE(stroke.right, stroke.left) << "no red stroke";
  // The sides are inclusive, so these limits mean one or two columns wide and 3 to 10 rows high.
  EXPECT_LE(stroke.right - stroke.left, 1);
  EXPECT_GE(stroke.bottom - stroke.top, 2);
  EXPECT_LE(stroke.bottom - stroke.top, 9);
  EXPECT_TRUE(kFaceRows.Contains(stroke.left, stroke.top) &&
              kFaceRows.Contains(stroke.right, stroke.bottom));
  // Looks only at the rows of the stroke and left of the crescent, whose yellow would otherwise
  // count as face.
  const Box face = Extent(frame(), {0, stroke.top, kCrescent.left - 1, stroke.bottom}, IsPale);
  EXPECT_LT(face.right, stroke.left);
  // With the stroke at column 100, the face must end at a column from 96 to 99: close in front of
  // it, but not touching.
  EXPECT_GE(face.right, stroke.left - 4);
}

INSTANTIATE_TEST_SUITE_P(Frames, FrameTest, testing::ValuesIn(kFrameNames), case_name::CaseName());

// Both pictures must have the same size and contain the area, as neither is checked here.
int CountDifferences(const Dib& a, const Dib& b, const Box& area) {
  int differences = 0;
  for (int y = area.top; y <= area.bottom; ++y) {
    for (int x = area.left; x <= area.right; ++x) differences += a.At(x, y) != b.At(x, y);
  }
  return differences;
}

TEST(FrameArtTest, OnlyTheLegsDifferBetweenTheFrames) {
  const Dib& together = Frame("TRAKKO");
  // This test does not go through FrameTest::SetUp, so it checks the sizes itself before it
  // indexes by the constants.
  ASSERT_EQ(together.pixels.size(), static_cast<std::size_t>(kFrameWidth * kFrameHeight));
  for (const char* name : {"TRAKKO1", "TRAKKO2"}) {
    SCOPED_TRACE(name);
    const Dib& stride = Frame(name);
    ASSERT_EQ(stride.pixels.size(), together.pixels.size());
    EXPECT_GT(CountDifferences(together, stride, kLegs), 200);
    const int all = CountDifferences(together, stride, kWholeFrame);
    const int legs = CountDifferences(together, stride, kLegs);
    const int crescent = CountDifferences(together, stride, kCrescentWithTopEdge);
    EXPECT_LE(crescent, 8);
    // The boxes for legs and crescent share no columns (0 to 119 and 141 to 167), so no pixel is
    // subtracted twice and the rest is exactly what differs elsewhere.
    EXPECT_EQ(all - legs - crescent, 0) << "the upper body differs";
  }
  EXPECT_GT(CountDifferences(Frame("TRAKKO1"), Frame("TRAKKO2"), kLegs), 200);
}

struct ShoeSpan {
  const char* frame;
  int rear_heel;  // the leftmost column of the shoes
  int front_toe;  // the rightmost
  bool exact;     // else the shoes lie within these columns
};

TEST(FrameArtTest, ShoesSpanTheStride) {
  const ShoeSpan spans[] = {
      {"TRAKKO", 53, 107, false},
      {"TRAKKO1", 30, 115, true},
      {"TRAKKO2", 38, 115, true},
  };
  for (const ShoeSpan& span : spans) {
    SCOPED_TRACE(span.frame);
    // Limited to the shoe rows because crescent and grip contain dark yellow as well.
    const Box shoes = Extent(Frame(span.frame), kShoeRows, OneOf({kDarkRed, kDarkYellow}));
    if (span.exact) {
      EXPECT_EQ(shoes.left, span.rear_heel);
      EXPECT_EQ(shoes.right, span.front_toe);
    } else {
      EXPECT_GE(shoes.left, span.rear_heel);
      EXPECT_LE(shoes.right, span.front_toe);
      // Needed besides the two bounds: with no shoes, left is 168 and right is -1, which satisfies
      // both, but the width of -169 fails here.
      EXPECT_GT(shoes.right - shoes.left, 30) << "no shoes";
    }
    EXPECT_EQ(shoes.bottom, kFigureBottom);
  }
}

// The icon.

constexpr int kIconSize = 32;

class IconTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(entry_.width, kIconSize);
    ASSERT_EQ(entry_.height, kIconSize);
    ASSERT_EQ(icon_.width, kIconSize);
    ASSERT_EQ(icon_.height(), kIconSize);
  }

  // The order of these two members matters: icon_ is built from entry_.image, and members are
  // initialised in the order they are declared.
  IconEntry entry_ = SaverIcon();
  Dib icon_ = ParseDib(entry_.image, true);
};

TEST_F(IconTest, IsOneSixteenColourImageWithTheStandardPalette) {
  EXPECT_EQ(entry_.colours, 16);
  EXPECT_EQ(entry_.bits_per_pixel, 4);
  EXPECT_EQ(icon_.header_size, 40u);
  EXPECT_EQ(icon_.stored_height, 2 * kIconSize);
  EXPECT_EQ(icon_.planes, 1);
  EXPECT_EQ(icon_.bits_per_pixel, 4);
  EXPECT_EQ(icon_.compression, 0u);
  EXPECT_EQ(icon_.palette, std::vector<Rgb>(kStandardPalette.begin(), kStandardPalette.end()));
}

TEST_F(IconTest, RoundOpaqueFaceOnATransparentBackground) {
  for (int y = 0; y < kIconSize; ++y) {
    for (int x = 0; x < kIconSize; ++x) {
      SCOPED_TRACE(testing::Message() << "column " << x << ", row " << y);
      // The centre of columns 0 to 31 is 15.5. Between the distances 13.5 and 16.5 either state is
      // accepted, which leaves room for the ragged rim of a circle drawn in pixels: the corner (0,
      // 0), at about 21.9, must be transparent, while (15, 0), at about 15.5, may be either.
      const double distance = std::hypot(x - 15.5, y - 15.5);
      if (distance > 16.5) {
        EXPECT_TRUE(icon_.IsTransparent(x, y));
      }
      if (distance < 13.5) {
        EXPECT_FALSE(icon_.IsTransparent(x, y));
      }
      // An icon is drawn by ANDing the mask with the screen and then XORing the colour, so under a
      // set mask bit any index but black would tint the background.
      if (icon_.IsTransparent(x, y)) {
        EXPECT_EQ(icon_.At(x, y), kBlack) << "the colour bits must leave the screen unchanged";
      }
    }
  }
  EXPECT_EQ(icon_.At(15, 15), kYellow);
  EXPECT_EQ(icon_.At(16, 16), kYellow);
}

TEST_F(IconTest, BlackOutlineEyesAndARedMouthOutlinedInBlack) {
  int red = 0;
  int black_left_eye = 0;
  int black_right_eye = 0;
  for (int y = 1; y < kIconSize - 1; ++y) {
    for (int x = 1; x < kIconSize - 1; ++x) {
      if (icon_.IsTransparent(x, y)) continue;
      const int colour = icon_.At(x, y);
      SCOPED_TRACE(testing::Message() << "column " << x << ", row " << y);
      EXPECT_TRUE(colour == kBlack || colour == kYellow || colour == kRed);
      // An opaque pixel with a transparent one beside it, above or below is the rim of the face.
      // The loops leave out the icon's border so that these neighbours exist.
      const bool on_edge = icon_.IsTransparent(x - 1, y) || icon_.IsTransparent(x + 1, y) ||
                           icon_.IsTransparent(x, y - 1) || icon_.IsTransparent(x, y + 1);
      if (on_edge) {
        EXPECT_EQ(colour, kBlack) << "outline";
      }
      if (colour == kRed) {
        ++red;
        EXPECT_GE(y, kIconSize / 2) << "mouth in the lower half";
        for (const int neighbour :
             {icon_.At(x - 1, y), icon_.At(x + 1, y), icon_.At(x, y - 1), icon_.At(x, y + 1)}) {
          EXPECT_TRUE(neighbour == kRed || neighbour == kBlack) << "mouth outlined in black";
        }
      }
      // Counts as eye only what is black in the upper half, off the rim and within 12 of the
      // centre, so that a thicker outline is not taken for eyes.
      if (colour == kBlack && !on_edge && y < 15 && std::hypot(x - 15.5, y - 15.5) < 12) {
        // The conditional picks which counter goes up: columns up to 15 belong to the left eye,
        // the rest to the right.
        ++(x < 16 ? black_left_eye : black_right_eye);
      }
    }
  }
  EXPECT_GT(red, 10);
  EXPECT_GT(black_left_eye, 6);
  EXPECT_GT(black_right_eye, 6);
}

}  // namespace
