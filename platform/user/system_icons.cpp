// The system icons, drawn pixel by pixel without smoothing: a red stop sign with a white edge and
// "STOP"; a yellow disc with a black exclamation mark; white discs with a blue "i" and a green
// question mark. Outside their shapes they are transparent.
#include "user/system_icons.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "user/user_state.h"

namespace platform::user {
namespace {

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kYellow = 0xFFFF00;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kGreen = 0x008000;

constexpr WORD kHand = 32513;
constexpr WORD kQuestion = 32514;
constexpr WORD kExclamation = 32515;
constexpr WORD kAsterisk = 32516;

using Glyph = std::vector<std::string_view>;  // '#' is ink

// Later calls paint over earlier ones, so a picture is built from the outermost shape inwards and
// its glyphs come last.
class Canvas {
 public:
  void Set(int x, int y, std::uint32_t colour) {
    // Pixels off the icon are dropped, so a shape or glyph may overhang the edge without writing
    // into a neighbouring row.
    if (x < 0 || y < 0 || x >= kIconSize || y >= kIconSize) return;
    image_.colour[y * kIconSize + x] = colour;
    image_.opaque[y * kIconSize + x] = true;
  }

  // Every pixel whose centre lies at a distance `distance(dx, dy)` from the icon's centre within
  // `limit` gets the colour.
  template <class Distance>
  void Shape(Distance distance, double limit, std::uint32_t colour) {
    for (int y = 0; y < kIconSize; ++y) {
      for (int x = 0; x < kIconSize; ++x) {
        // Measured from the pixel's middle, columns 0 and 31 both lie 15.5 from the centre at 16.
        // The absolute values fold the four quadrants into one, so distance functions see no
        // negative arguments.
        double dx = std::abs(x + 0.5 - kIconSize / 2.0);
        double dy = std::abs(y + 0.5 - kIconSize / 2.0);
        if (distance(dx, dy) <= limit) Set(x, y, colour);
      }
    }
  }

  void Stamp(int left, int top, const Glyph& glyph, std::uint32_t colour) {
    for (size_t row = 0; row < glyph.size(); ++row) {
      for (size_t col = 0; col < glyph[row].size(); ++col) {
        if (glyph[row][col] == '#') {
          Set(left + static_cast<int>(col), top + static_cast<int>(row), colour);
        }
      }
    }
  }

  // A glyph centred across the icon.
  void StampCentred(int top, const Glyph& glyph, std::uint32_t colour) {
    // The first row stands for the glyph's width, so a glyph needs at least one row and rows of
    // equal length. A width of 4 starts at column 14.
    Stamp((kIconSize - static_cast<int>(glyph.front().size())) / 2, top, glyph, colour);
  }

  const IconImage& Image() const { return image_; }

 private:
  IconImage image_;
};

double Round(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }

// A regular octagon's distance: the largest of the distances to its eight sides.
double Octagon(double dx, double dy) { return std::max({dx, dy, (dx + dy) / std::sqrt(2.0)}); }

void Disc(Canvas& c, std::uint32_t fill) {
  // Column 0 stays untouched: its nearest pixel centres lie sqrt(15.5² + 0.5²), about 15.508, from
  // the middle. The black edge therefore starts at column 1 and the fill at column 2.
  c.Shape(Round, 15.5, kBlack);
  c.Shape(Round, 14.5, fill);
}

IconImage StopSign() {
  Canvas c;
  // Along the middle rows the distance is simply dx: 15.5 is black, 14.5 and 13.5 are white, and
  // 12.5 is the first red pixel. That makes a black line one pixel wide round a white edge of two.
  c.Shape(Octagon, 16.0, kBlack);
  c.Shape(Octagon, 15.0, kWhite);
  c.Shape(Octagon, 13.0, kRed);
  static const Glyph kS = {".##.", "#..#", "#...", ".##.", "...#", "#..#", ".##."};
  static const Glyph kT = {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."};
  static const Glyph kO = {".##.", "#..#", "#..#", "#..#", "#..#", "#..#", ".##."};
  static const Glyph kP = {"###.", "#..#", "#..#", "###.", "#...", "#...", "#..."};
  // The letters are 4, 5, 4 and 4 pixels wide with one pixel between them, 20 in all. They start
  // at columns 6, 11, 17 and 22 and end at 25, which leaves 6 columns on either side.
  int x = 6;
  for (const Glyph* letter : {&kS, &kT, &kO, &kP}) {
    c.Stamp(x, 12, *letter, kWhite);
    x += static_cast<int>(letter->front().size()) + 1;
  }
  return c.Image();
}

IconImage ExclamationMark() {
  Canvas c;
  Disc(c, kYellow);
  static const Glyph kMark = {
      ".##.", "####", "####", "####", "####", "####", "####", ".##.", ".##.",
      ".##.", ".##.", ".##.", "....", "....", ".##.", "####", "####", ".##.",
  };
  c.StampCentred(7, kMark, kBlack);
  return c.Image();
}

IconImage InformationSign() {
  Canvas c;
  Disc(c, kWhite);
  static const Glyph kI = {
      "...##...", "..####..", "...##...", "........", "........",
      ".#####..", "...###..", "...###..", "...###..", "...###..",
      "...###..", "...###..", "...###..", "...###..", ".#######",
  };
  c.StampCentred(7, kI, kBlue);
  return c.Image();
}

IconImage QuestionMark() {
  Canvas c;
  Disc(c, kWhite);
  static const Glyph kMark = {
      "..######..", ".########.", "###....###", "###....###", ".......###",
      "......###.", ".....###..", "....###...", "....###...", "....###...",
      "..........", "..........", "....###...", "....###...", "....###...",
  };
  c.StampCentred(8, kMark, kGreen);
  return c.Image();
}

}  // namespace

const IconImage* SystemIconImage(LPCSTR name) {
  // Only a number packed into the pointer is accepted; a real string is turned away without being
  // read.
  if (!IS_INTRESOURCE(name)) return nullptr;
  // The map owns the images, so callers must not delete what they get. Each image has its own
  // allocation, and the pointer stays good when other icons are added.
  std::map<WORD, std::unique_ptr<IconImage>>& made = UserState::Current().systemIcons;
  const WORD id = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name));
  if (auto it = made.find(id); it != made.end()) return it->second.get();
  IconImage (*draw)() = nullptr;
  switch (id) {
    case kHand:
      draw = StopSign;
      break;
    case kExclamation:
      draw = ExclamationMark;
      break;
    case kAsterisk:
      draw = InformationSign;
      break;
    case kQuestion:
      draw = QuestionMark;
      break;
    default:
      // Leaving before the map is touched keeps unknown numbers from adding null entries, which
      // the lookup above would dereference and hand out as found.
      return nullptr;
  }
  return (made[id] = std::make_unique<IconImage>(draw())).get();
}

}  // namespace platform::user
