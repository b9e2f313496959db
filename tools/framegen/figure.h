// The walking man: one frame of his walk, drawn on black.
#pragma once

#include "canvas.h"

namespace framegen {

inline constexpr int kFrameWidth = 168;
inline constexpr int kFrameHeight = 189;

enum class Stride {
  kFeetTogether,
  kLong,
  kMedium,
};

Canvas DrawWalkingMan(Stride stride);

}  // namespace framegen
