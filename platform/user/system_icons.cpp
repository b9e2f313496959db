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

using Glyph = std::vector<std::string_view>;  // '#' is ink

IconImage Blank() { return IconImage(kIconSize, kIconSize, kTransparent); }

// Every pixel whose centre lies at a distance `distance(dx, dy)` from the icon's centre within
// `limit` gets the colour.
template <class Distance>
void Shape(IconImage& icon, Distance distance, double limit, std::uint32_t colour) {
  for (int y = 0; y < kIconSize; ++y) {
    for (int x = 0; x < kIconSize; ++x) {
      double dx = std::abs(x + 0.5 - kIconSize / 2.0);
      double dy = std::abs(y + 0.5 - kIconSize / 2.0);
      if (distance(dx, dy) <= limit) icon.Set(x, y, colour);
    }
  }
}

void Stamp(IconImage& icon, int left, int top, const Glyph& glyph, std::uint32_t colour) {
  for (size_t row = 0; row < glyph.size(); ++row) {
    for (size_t col = 0; col < glyph[row].size(); ++col) {
      if (glyph[row][col] == '#') {
        icon.Set(left + static_cast<int>(col), top + static_cast<int>(row), colour);
      }
    }
  }
}

// A glyph centred across the icon.
void StampCentred(IconImage& icon, int top, const Glyph& glyph, std::uint32_t colour) {
  Stamp(icon, (kIconSize - static_cast<int>(glyph.front().size())) / 2, top, glyph, colour);
}

double Round(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }

// A regular octagon's distance: the largest of the distances to its eight sides.
double Octagon(double dx, double dy) { return std::max({dx, dy, (dx + dy) / std::sqrt(2.0)}); }

void Disc(IconImage& c, std::uint32_t fill) {
  Shape(c, Round, 15.5, kBlack);
  Shape(c, Round, 14.5, fill);
}

IconImage StopSign() {
  IconImage c = Blank();
  Shape(c, Octagon, 16.0, kBlack);
  Shape(c, Octagon, 15.0, kWhite);
  Shape(c, Octagon, 13.0, kRed);
  static const Glyph kS = {".##.", "#..#", "#...", ".##.", "...#", "#..#", ".##."};
  static const Glyph kT = {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."};
  static const Glyph kO = {".##.", "#..#", "#..#", "#..#", "#..#", "#..#", ".##."};
  static const Glyph kP = {"###.", "#..#", "#..#", "###.", "#...", "#...", "#..."};
  int x = 6;
  for (const Glyph* letter : {&kS, &kT, &kO, &kP}) {
    Stamp(c, x, 12, *letter, kWhite);
    x += static_cast<int>(letter->front().size()) + 1;
  }
  return c;
}

IconImage ExclamationMark() {
  IconImage c = Blank();
  Disc(c, kYellow);
  static const Glyph kMark = {
      ".##.", "####", "####", "####", "####", "####", "####", ".##.", ".##.",
      ".##.", ".##.", ".##.", "....", "....", ".##.", "####", "####", ".##.",
  };
  StampCentred(c, 7, kMark, kBlack);
  return c;
}

IconImage InformationSign() {
  IconImage c = Blank();
  Disc(c, kWhite);
  static const Glyph kI = {
      "...##...", "..####..", "...##...", "........", "........",
      ".#####..", "...###..", "...###..", "...###..", "...###..",
      "...###..", "...###..", "...###..", "...###..", ".#######",
  };
  StampCentred(c, 7, kI, kBlue);
  return c;
}

IconImage QuestionMark() {
  IconImage c = Blank();
  Disc(c, kWhite);
  static const Glyph kMark = {
      "..######..", ".########.", "###....###", "###....###", ".......###",
      "......###.", ".....###..", "....###...", "....###...", "....###...",
      "..........", "..........", "....###...", "....###...", "....###...",
  };
  StampCentred(c, 8, kMark, kGreen);
  return c;
}

struct SystemIcon {
  LPCSTR name;
  IconImage (*draw)();
};

// The system icons, in the order of the message box styles that show them: MB_ICONHAND,
// MB_ICONQUESTION, MB_ICONEXCLAMATION and MB_ICONASTERISK.
const std::array<SystemIcon, 4>& SystemIcons() {
  static const std::array<SystemIcon, 4> kIcons = {{{IDI_HAND, StopSign},
                                                    {IDI_QUESTION, QuestionMark},
                                                    {IDI_EXCLAMATION, ExclamationMark},
                                                    {IDI_ASTERISK, InformationSign}}};
  return kIcons;
}

}  // namespace

LPCSTR MessageBoxIcon(UINT iconStyle) {
  const UINT index = iconStyle >> 4;
  return index >= 1 && index <= SystemIcons().size() ? SystemIcons()[index - 1].name : nullptr;
}

const IconImage* SystemIconImage(LPCSTR name) {
  if (!IS_INTRESOURCE(name)) return nullptr;
  std::map<WORD, std::unique_ptr<IconImage>>& made = UserState::Current().systemIcons;
  const WORD id = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name));
  if (auto it = made.find(id); it != made.end()) return it->second.get();
  for (const SystemIcon& icon : SystemIcons()) {
    if (icon.name == name) return (made[id] = std::make_unique<IconImage>(icon.draw())).get();
  }
  return nullptr;
}

}  // namespace platform::user
