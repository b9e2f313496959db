// A set of pixels of a picture: the area that a shape covers.
#pragma once

#include <cstdint>
#include <vector>

namespace framegen {

struct Box {
  int left;
  int top;
  int right;   // inclusive
  int bottom;  // inclusive

  bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

class Mask {
 public:
  Mask(int width, int height);

  bool Contains(int x, int y) const;
  void Add(int x, int y);
  int Count() const;

  Mask& operator|=(const Mask& other);
  Mask& operator&=(const Mask& other);
  Mask& operator-=(const Mask& other);

  // The same pixels moved by (dx, dy).
  Mask Shifted(int dx, int dy) const;
  // The same pixels flipped left to right.
  Mask Mirrored() const;
  // The pixels within the box only.
  Mask Clipped(const Box& box) const;
  // The pixels plus every pixel next to one of them, diagonals included.
  Mask Grown() const;
  // The pixels of the mask whose neighbour at (dx, dy) is outside it: the edge facing (dx, dy).
  Mask Edge(int dx, int dy) const;
  // The pixels of the mask with a neighbour outside it, left, right, above or below.
  Mask Border() const;

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> cells_;
};

Mask operator|(Mask a, const Mask& b);
Mask operator&(Mask a, const Mask& b);
Mask operator-(Mask a, const Mask& b);

}  // namespace framegen
