// Blits that the display does itself: between the screen and bitmaps made for it, when at least
// one of the two lives on the display and the operation copies one to one. Every ternary
// operation with a solid brush is one or two of the display's binary operations, split by the
// bits that the brush sets; a monochrome source is turned into the destination's colours first.
#pragma once

#include "gdi/dc.h"
#include "gdi/raster_op.h"

namespace platform::gdi {

struct DisplayBlit {
  Dc* dest = nullptr;
  Dc* source = nullptr;  // when the operation reads one
  Rect destRect;         // DC pixels; the source's rectangle is as large
  int sourceX = 0;
  int sourceY = 0;
  RasterOp op{};
  COLORREF pattern = 0;
};

// True when the display did the blit; false when it is to be done in memory.
bool BlitOnDisplay(const DisplayBlit& blit);

}  // namespace platform::gdi
