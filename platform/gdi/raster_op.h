// Ternary raster operations. The operation's index (bits 16 to 23 of its code) is a truth table:
// bit (P << 2 | S << 1 | D) holds the result for pattern bit P, source bit S and destination bit
// D, applied to every bit of a pixel.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "gdi/surface.h"
#include "windows.h"

namespace platform::gdi {

struct RasterOp {
  std::uint8_t index;

  static constexpr RasterOp FromCode(DWORD rop) { return {static_cast<std::uint8_t>(rop >> 16)}; }
  // Whether the result depends on the source, the pattern, the destination.
  constexpr bool UsesSource() const { return (((index >> 2) ^ index) & 0x33) != 0; }
  constexpr bool UsesPattern() const { return (((index >> 4) ^ index) & 0x0F) != 0; }
  constexpr bool UsesDest() const { return (((index >> 1) ^ index) & 0x55) != 0; }

  template <class T>
  constexpr T Apply(T p, T s, T d) const {
    T r = 0;
    for (int i = 0; i < 8; ++i) {
      if ((index >> i) & 1) {
        r |= static_cast<T>((i & 4 ? p : ~p) & (i & 2 ? s : ~s) & (i & 1 ? d : ~d));
      }
    }
    return r & kPixelMask<T>;
  }
};

// Combines a row of n destination pixels with n source pixels (unused, and may be null, when the
// operation does not read the source) and the pattern pixel p.
template <class T>
void CombineRow(RasterOp op, T* d, const T* s, T p, int n) {
  constexpr T m = kPixelMask<T>;
  switch (op.index) {
    case 0x00:  // BLACKNESS
      std::fill_n(d, n, T(0));
      return;
    case 0xFF:  // WHITENESS
      std::fill_n(d, n, m);
      return;
    case 0xF0:  // PATCOPY
      std::fill_n(d, n, p);
      return;
    case 0xAA:  // the destination as it is
      return;
    case 0xCC:  // SRCCOPY
      std::memmove(d, s, sizeof(T) * n);
      return;
    case 0x33:  // NOTSRCCOPY
      for (int i = 0; i < n; ++i) d[i] = static_cast<T>(~s[i] & m);
      return;
    case 0x88:  // SRCAND
      for (int i = 0; i < n; ++i) d[i] &= s[i];
      return;
    case 0xEE:  // SRCPAINT
      for (int i = 0; i < n; ++i) d[i] |= s[i];
      return;
    case 0x66:  // SRCINVERT
      for (int i = 0; i < n; ++i) d[i] ^= s[i];
      return;
    case 0x55:  // DSTINVERT
      for (int i = 0; i < n; ++i) d[i] = static_cast<T>(~d[i] & m);
      return;
    case 0x5A:  // PATINVERT
      for (int i = 0; i < n; ++i) d[i] ^= p;
      return;
    default:
      if (op.UsesSource()) {
        for (int i = 0; i < n; ++i) d[i] = op.Apply(p, s[i], d[i]);
      } else {
        for (int i = 0; i < n; ++i) d[i] = op.Apply(p, T(0), d[i]);
      }
  }
}

}  // namespace platform::gdi
