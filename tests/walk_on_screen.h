// What the walk looks like on a real screen: the desktop picture that the end-to-end tests put
// there, and checks of a screenshot against the scene that the saver draws from it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "x11_test_support.h"

namespace walktest {

// The desktop of these tests: every pixel says which column and row of the picture it is, and
// none is black.
inline std::uint32_t Desktop(int x, int y) {
  return (0x80u | static_cast<std::uint32_t>(x >> 8)) << 16 |
         static_cast<std::uint32_t>(x & 0xFF) << 8 | static_cast<std::uint32_t>(y & 0xFF);
}

// Rows between the prompt at the top and the walking man at the bottom, on a screen whose every
// pixel is `scale` x `scale` of the screenshot's.
constexpr int kClearTop = 40;
inline int ClearTop(int scale) { return kClearTop + 30 * (scale - 1); }
inline int ClearBottom(const x11test::Screenshot& shot, int scale = 1) {
  return shot.height - 30 - 170 * scale;
}

inline int NonBlack(const x11test::Screenshot& shot, int left, int top, int right, int bottom) {
  int count = 0;
  for (int y = std::max(top, 0); y < std::min(bottom, shot.height); ++y) {
    for (int x = std::max(left, 0); x < std::min(right, shot.width); ++x) {
      if (shot.At(x, y) != 0) ++count;
    }
  }
  return count;
}

// The column where the picture's left edge stands, seen in a row clear of the prompt and the
// man; none while the screen is black there.
inline std::optional<int> PictureEdge(const x11test::Screenshot& shot, int scale = 1) {
  const int row = (ClearTop(scale) + ClearBottom(shot, scale)) / 2;
  for (int x = 0; x < shot.width; ++x) {
    if (shot.At(x, row) != 0) return x;
  }
  return std::nullopt;
}

// What a screenshot shows of the walk over `picture`, the man and the prompt drawn at `scale`;
// empty when it is right, else what is wrong.
inline std::string WalkProblems(const x11test::Screenshot& shot, int edge,
                                const std::function<std::uint32_t(int x, int y)>& picture = Desktop,
                                int scale = 1) {
  std::ostringstream problems;
  const int top = ClearTop(scale);
  const int bottom = ClearBottom(shot, scale);
  int wrong = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = edge; x < shot.width; ++x) wrong += shot.At(x, y) != picture(x - edge, y);
  }
  if (wrong > 0) problems << wrong << " pixels of the strip are not the picture's first columns; ";
  const int lit = NonBlack(shot, 0, top, edge, bottom);
  if (lit > 0) problems << lit << " pixels left of the picture are not black; ";
  if (NonBlack(shot, edge - 170 * scale, shot.height - 190 * scale, edge, shot.height) < 1000) {
    problems << "no man at the bottom beside the picture's edge; ";
  }
  if (NonBlack(shot, 0, 0, 100 * scale, 30 * scale) < 20) {
    problems << "no prompt at the top left; ";
  }
  return problems.str();
}

}  // namespace walktest
