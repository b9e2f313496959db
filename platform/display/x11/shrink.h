// A picture made smaller on the client: each pixel of the smaller one is the mean of the pixels of
// the larger one under it (a box filter), so that thin lines and small figures stay visible
// instead of falling between the samples.
#pragma once

#include <cstdint>

#include "base/region.h"

namespace platform::display::x11 {

// Fills the part `part` of `to` (XRGB, toWidth x toHeight) from `from` (XRGB, fromWidth x
// fromHeight, at least as large in both directions), which it shows shrunk to `to`'s size.
void Shrink(const std::uint32_t* from, int fromWidth, int fromHeight, std::uint32_t* to,
            int toWidth, int toHeight, const Rect& part);

}  // namespace platform::display::x11
