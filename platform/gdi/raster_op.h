// Ternary raster operations. The operation's index (bits 16 to 23 of its code) is a truth table:
// bit (P << 2 | S << 1 | D) holds the result for pattern bit P, source bit S and destination bit
// D, applied to every bit of a pixel.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "gdi/pixel_loop.h"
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

// Source pixels taken as they are.
struct AsIs {
  template <class T>
  T operator()(T v) const {
    return v;
  }
};

// Applies an operation that does not read a source to a row of n pixels, with the pattern
// pixel p.
template <class D>
void FillRow(RasterOp op, D* d, D p, int n) {
  constexpr D m = kPixelMask<D>;
  switch (op.index) {
    case 0x00:  // BLACKNESS
      std::fill_n(d, n, D(0));
      return;
    case 0xFF:  // WHITENESS
      std::fill_n(d, n, m);
      return;
    case 0xF0:  // PATCOPY
      std::fill_n(d, n, p);
      return;
    case 0xAA:  // the destination as it is
      return;
    case 0x55:  // DSTINVERT
      UpdatePixels(d, n, [](D a) -> D { return ~a & m; });
      return;
    case 0x5A:  // PATINVERT
      UpdatePixels(d, n, [p](D a) -> D { return a ^ p; });
      return;
    default:
      UpdatePixels(d, n, [op, p](D a) { return op.Apply(p, D(0), a); });
  }
}

// Applies an operation that reads a source to a row of n destination pixels, with n source
// pixels, each made a destination pixel by `convert`, and the pattern pixel p.
template <class D, class S, class Convert = AsIs>
void CombineRow(RasterOp op, D* d, const S* s, D p, int n, Convert convert = {}) {
  constexpr D m = kPixelMask<D>;
  switch (op.index) {
    case 0xCC:  // SRCCOPY
      if constexpr (std::is_same_v<D, S> && std::is_same_v<Convert, AsIs>) {
        std::memcpy(d, s, sizeof(D) * n);
      } else {
        MapPixels(d, s, n, convert);
      }
      return;
    case 0x33:  // NOTSRCCOPY
      MapPixels(d, s, n, [convert](S a) -> D { return ~convert(a) & m; });
      return;
    case 0x88:  // SRCAND
      CombinePixels(d, s, n, [convert](S a, D b) -> D { return convert(a) & b; });
      return;
    case 0xEE:  // SRCPAINT
      CombinePixels(d, s, n, [convert](S a, D b) -> D { return convert(a) | b; });
      return;
    case 0x66:  // SRCINVERT
      CombinePixels(d, s, n, [convert](S a, D b) -> D { return convert(a) ^ b; });
      return;
    default:
      CombinePixels(d, s, n, [op, p, convert](S a, D b) { return op.Apply(p, convert(a), b); });
  }
}

}  // namespace platform::gdi
