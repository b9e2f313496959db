// Filled shapes, each rendered as the mask of the pixels whose centres it covers.
// Coordinates are in pixels: the centre of pixel (x, y) is the point (x, y).
#pragma once

#include <vector>

#include "mask.h"

namespace framegen {

struct Point {
  double x;
  double y;
};

Mask Rectangle(int width, int height, const Box& box);
Mask Ellipse(int width, int height, Point centre, double radius_x, double radius_y);
Mask Polygon(int width, int height, const std::vector<Point>& corners);
// A straight band from a to b, of the given half width, cut square at both ends.
Mask Band(int width, int height, Point a, Point b, double half_width);
// A limb from a to b whose thickness changes evenly from radius_a to radius_b, rounded at both
// ends.
Mask Limb(int width, int height, Point a, Point b, double radius_a, double radius_b);

}  // namespace framegen
