// Loops over rows of pixels. They run in chunks of a fixed count, which the compiler turns into
// vector instructions, and a tail; source and destination rows never overlap.
#pragma once

namespace platform::gdi {

inline constexpr int kChunk = 16;

// d[i] = f(s[i])
template <class D, class S, class F>
void MapPixels(D* __restrict d, const S* __restrict s, int n, F f) {
  int i = 0;
  for (; i + kChunk <= n; i += kChunk) {
    for (int k = 0; k < kChunk; ++k) d[i + k] = f(s[i + k]);
  }
  for (; i < n; ++i) d[i] = f(s[i]);
}

// d[i] = f(s[i], d[i])
template <class D, class S, class F>
void CombinePixels(D* __restrict d, const S* __restrict s, int n, F f) {
  int i = 0;
  for (; i + kChunk <= n; i += kChunk) {
    for (int k = 0; k < kChunk; ++k) d[i + k] = f(s[i + k], d[i + k]);
  }
  for (; i < n; ++i) d[i] = f(s[i], d[i]);
}

// d[i] = f(d[i])
template <class T, class F>
void UpdatePixels(T* __restrict d, int n, F f) {
  int i = 0;
  for (; i + kChunk <= n; i += kChunk) {
    for (int k = 0; k < kChunk; ++k) d[i + k] = f(d[i + k]);
  }
  for (; i < n; ++i) d[i] = f(d[i]);
}

}  // namespace platform::gdi
