/*
 * Settles the scale by taking the first source that is present and looking at no later one, even
 * if that source turns out to be unusable. Text is parsed strictly, and what cannot be used leaves
 * the scale at 1 with an error or a warning.
 */
#include "app/display_scale.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace platform::app {
namespace {

constexpr double kBaseDpi = 96.0;

std::optional<double> ParseDpi(const std::string& text) {
  const char* begin = text.c_str();
  char* end = nullptr;
  const double dpi = std::strtod(begin, &end);
  if (end == begin) return std::nullopt;
  while (*end == ' ' || *end == '\t') ++end;
  if (*end != '\0' || !std::isfinite(dpi) || dpi <= 0) return std::nullopt;
  return dpi;
}

}  // namespace

std::optional<int> ParseScale(std::string_view text) {
  int scale = 0;
  // from_chars takes no leading blanks or plus sign, and the end check refuses leftovers such as
  // the ".5" of "2.5".
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), scale);
  if (ec != std::errc() || end != text.data() + text.size() || scale < 1 || scale > kMaxScale) {
    return std::nullopt;
  }
  return scale;
}

ScaleChoice ChooseScale(const ScaleSources& sources) {
  ScaleChoice choice;
  if (sources.option) {
    choice.scale = *sources.option;
  } else if (sources.gdkScale) {
    if (std::optional<int> scale = ParseScale(*sources.gdkScale)) {
      choice.scale = *scale;
    } else {
      choice.error = "GDK_SCALE needs a whole number from 1 to " + std::to_string(kMaxScale) +
                     ", not " + *sources.gdkScale;
    }
  } else if (sources.displayScale) {
    choice.scale = std::clamp(*sources.displayScale, 1, kMaxScale);
  } else if (!sources.dpi.empty()) {
    if (std::optional<double> dpi = ParseDpi(sources.dpi)) {
      // 120 dots per inch give floor(1.25 + 0.5) = 1, and 144 give floor(1.5 + 0.5) = 2. Clamping
      // comes before the cast, as a huge value would not fit an int.
      const double steps = std::floor(*dpi / kBaseDpi + 0.5);
      choice.scale = static_cast<int>(std::clamp(steps, 1.0, double{kMaxScale}));
    } else {
      choice.warning =
          "the desktop's Xft.dpi " + sources.dpi + " is no number of dots per inch; the scale is 1";
    }
  }
  return choice;
}

}  // namespace platform::app
