/*
 * Keeps a set of pixels as one byte per pixel, row after row, and derives new sets from it. Each
 * cell is 0 or 1, which Count relies on. The combining operators walk both cell arrays by index,
 * so the two masks must have the same size. Shifting goes through Add, whose bounds test drops
 * pixels that leave the picture.
 */
#include "mask.h"

#include <algorithm>

namespace framegen {

Mask::Mask(int width, int height)
    : width_(width), height_(height), cells_(static_cast<std::size_t>(width * height), 0) {}

bool Mask::Contains(int x, int y) const {
  return x >= 0 && x < width_ && y >= 0 && y < height_ && cells_[y * width_ + x] != 0;
}

void Mask::Add(int x, int y) {
  if (x >= 0 && x < width_ && y >= 0 && y < height_) cells_[y * width_ + x] = 1;
}

int Mask::Count() const {
  return static_cast<int>(std::count(cells_.begin(), cells_.end(), std::uint8_t{1}));
}

Mask& Mask::operator|=(const Mask& other) {
  for (std::size_t i = 0; i < cells_.size(); ++i) cells_[i] |= other.cells_[i];
  return *this;
}

Mask& Mask::operator&=(const Mask& other) {
  for (std::size_t i = 0; i < cells_.size(); ++i) cells_[i] &= other.cells_[i];
  return *this;
}

Mask& Mask::operator-=(const Mask& other) {
  // The & 1 cuts the inverted value back to one bit: ~0 & 1 is 1 and keeps the pixel, ~1 & 1 is 0
  // and clears it.
  for (std::size_t i = 0; i < cells_.size(); ++i) cells_[i] &= ~other.cells_[i] & 1;
  return *this;
}

Mask Mask::Shifted(int dx, int dy) const {
  Mask result(width_, height_);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      if (Contains(x, y)) result.Add(x + dx, y + dy);
    }
  }
  return result;
}

Mask Mask::Mirrored() const {
  Mask result(width_, height_);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      if (Contains(x, y)) result.Add(width_ - 1 - x, y);
    }
  }
  return result;
}

Mask Mask::Clipped(const Box& box) const {
  Mask result(width_, height_);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      if (Contains(x, y) && box.Contains(x, y)) result.Add(x, y);
    }
  }
  return result;
}

Mask Mask::Grown() const {
  Mask result = *this;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) result |= Shifted(dx, dy);
  }
  return result;
}

// The opposite shift lays each pixel's neighbour onto the pixel itself: for Edge(1, 0), column 5
// drops out if column 6 is in the mask. Beyond the picture's rim a neighbour counts as outside.
Mask Mask::Edge(int dx, int dy) const { return *this - Shifted(-dx, -dy); }

Mask Mask::Border() const { return Edge(-1, 0) | Edge(1, 0) | Edge(0, -1) | Edge(0, 1); }

Mask operator|(Mask a, const Mask& b) { return a |= b; }
Mask operator&(Mask a, const Mask& b) { return a &= b; }
Mask operator-(Mask a, const Mask& b) { return a -= b; }

}  // namespace framegen
