// The saver's icon: a laughing yellow face.
#pragma once

#include "canvas.h"
#include "mask.h"

namespace framegen {

inline constexpr int kIconSize = 32;

struct Smiley {
  Canvas picture;
  Mask opaque;
};

Smiley DrawSmiley();

}  // namespace framegen
