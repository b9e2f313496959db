// A picture that the platform draws itself, pixel by pixel: the built-in desktop, the system
// icons.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/region.h"

namespace platform {

// XRGB pixels row by row from the top. What is drawn outside the picture is dropped.
class Canvas {
 public:
  Canvas(int width, int height, std::uint32_t background)
      : width_(width),
        height_(height),
        pixels_(static_cast<std::size_t>(width) * height, background) {}

  const std::vector<std::uint32_t>& Pixels() const { return pixels_; }

  void Set(int x, int y, std::uint32_t colour) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) pixels_[Index(x, y)] = colour;
  }

  // Fills what of the rectangle lies on the picture, which may be nothing.
  void Fill(const Rect& rect, std::uint32_t colour) {
    const Rect r = rect.Intersect({0, 0, width_, height_});
    if (r.Empty()) return;
    for (int y = r.top; y < r.bottom; ++y) {
      std::fill_n(pixels_.begin() + static_cast<long>(Index(r.left, y)), r.Width(), colour);
    }
  }

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * width_ + static_cast<std::size_t>(x);
  }

  int width_;
  int height_;
  std::vector<std::uint32_t> pixels_;
};

}  // namespace platform
