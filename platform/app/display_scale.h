// How many device pixels the program's every pixel is, on each axis: --scale where given, else
// GDK_SCALE where set, else the display's own scale (a Wayland output's) or what the desktop's
// dots per inch (Xft.dpi) ask for, else 1.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::app {

inline constexpr int kMaxScale = 4;

// A scale of 1 to kMaxScale as the option and GDK_SCALE give it: a whole number; nothing for
// anything else.
std::optional<int> ParseScale(std::string_view text);

struct ScaleSources {
  std::optional<int> option;            // --scale, already checked
  std::optional<std::string> gdkScale;  // GDK_SCALE when set and not empty
  std::optional<int> displayScale;      // the display's own scale, where it has one
  std::string dpi;                      // the desktop's dots per inch as written; empty: none
};

struct ScaleChoice {
  int scale = 1;
  std::string error;    // set when the source that decides is no scale: a bad option
  std::string warning;  // set when the dots per inch make no sense and the scale falls back to 1
};

// The display's own scale counts before the dots per inch, and above kMaxScale is kMaxScale.
// 96 dots per inch are scale 1, each further 96 one more, rounded to the nearer (144 to 239
// are 2); below 144 it is 1, above kMaxScale * 96 it is kMaxScale.
ScaleChoice ChooseScale(const ScaleSources& sources);

}  // namespace platform::app
