// Writes 4-bit pictures as a .bmp file and as a one-image .ico file, with the standard palette.
#pragma once

#include <cstdint>
#include <vector>

#include "canvas.h"
#include "mask.h"

namespace framegen {

// BITMAPFILEHEADER, BITMAPINFOHEADER, 16 palette entries and the bits, rows bottom-up.
std::vector<std::uint8_t> EncodeBitmapFile(const Canvas& picture);

// An icon directory with one entry, then the image: BITMAPINFOHEADER of twice the height, the
// palette, the colour bits and the AND mask, which is set where the picture is not opaque.
std::vector<std::uint8_t> EncodeIconFile(const Canvas& picture, const Mask& opaque);

}  // namespace framegen
