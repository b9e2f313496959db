// The pixels that drawing reads and writes: rows of a colour bitmap or of the screen (32-bit
// XRGB), or rows of a monochrome bitmap (one byte per pixel, 0 black or 1 white). On a screen of
// scale N (device pixels per Windows pixel) the screen and the colour bitmaps made for it have N x
// N device pixels for each pixel that the program counts; width, height and rows are in device
// pixels.
#pragma once

#include <cstdint>
#include <type_traits>

#include "base/region.h"
#include "windows.h"

namespace platform::gdi {

using ColourPixel = std::uint32_t;
using MonoPixel = std::uint8_t;

// The bits that a pixel of each format uses.
template <class T>
constexpr T kPixelMask = std::is_same_v<T, ColourPixel> ? T(0x00FFFFFF) : T(1);

struct Surface {
  ColourPixel* colour = nullptr;  // at most one of the two is set
  MonoPixel* mono = nullptr;
  int width = 0;
  int height = 0;
  int scale = 1;  // device pixels per pixel of the program, on each axis

  bool HasPixels() const { return colour || mono; }
  bool Mono() const { return mono != nullptr; }
  Rect Bounds() const { return {0, 0, width, height}; }
  template <class T>
  T* Row(int y) const {
    if constexpr (std::is_same_v<T, ColourPixel>) {
      return colour + static_cast<std::ptrdiff_t>(y) * width;
    } else {
      return mono + static_cast<std::ptrdiff_t>(y) * width;
    }
  }
  bool SameMemory(const Surface& o) const { return colour == o.colour && mono == o.mono; }
};

// COLORREF is 0x00BBGGRR; a colour pixel is 0x00RRGGBB.
constexpr ColourPixel ToPixel(COLORREF c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
constexpr COLORREF ToColorRef(ColourPixel p) {
  return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
}

// A colour drawn on a monochrome surface: the nearer of black and white.
constexpr MonoPixel ToMono(COLORREF c) {
  return GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11 >= 128 * 100 ? 1 : 0;
}

// A colour as a pixel of the surface's format.
template <class T>
constexpr T PixelOf(COLORREF c) {
  if constexpr (std::is_same_v<T, ColourPixel>) {
    return ToPixel(c);
  } else {
    return ToMono(c);
  }
}

}  // namespace platform::gdi
