// Filling rectangles of a DC's target with one colour under a raster operation.
#pragma once

#include "gdi/raster_op.h"
#include "gdi/target.h"

namespace platform::gdi {

// Fills `r` (surface pixels), as far as it lies within the target's clip.
void Fill(const DrawTarget& t, const Rect& r, COLORREF colour, RasterOp op);

}  // namespace platform::gdi
