/*
 * Turns geometric shapes into masks by asking of each pixel whether its centre lies in the shape.
 * The shape functions supply that test and Render runs it over the whole picture, so whatever
 * reaches past the picture is cut off. Band only works out four corners and leaves the test to
 * Polygon.
 */
#include "shapes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace framegen {
namespace {

template <typename Covers>
Mask Render(int width, int height, Covers covers) {
  Mask mask(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (covers(Point{static_cast<double>(x), static_cast<double>(y)})) mask.Add(x, y);
    }
  }
  return mask;
}

}  // namespace

Mask Rectangle(int width, int height, const Box& box) {
  return Render(width, height, [&](Point p) {
    return box.Contains(static_cast<int>(p.x), static_cast<int>(p.y));
  });
}

Mask Ellipse(int width, int height, Point centre, double radius_x, double radius_y) {
  return Render(width, height, [&](Point p) {
    const double dx = (p.x - centre.x) / radius_x;
    const double dy = (p.y - centre.y) / radius_y;
    return dx * dx + dy * dy <= 1.0;
  });
}

Mask Polygon(int width, int height, const std::vector<Point>& corners) {
  return Render(width, height, [&](Point p) {
    bool inside = false;
    for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
      const Point& a = corners[i];
      const Point& b = corners[j];
      // Each edge crossed to the right of the point flips the result, so an odd number means
      // inside. Comparing with > on both ends counts a corner shared by two edges once and skips
      // level edges, which would divide by zero.
      if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
        inside = !inside;
      }
    }
    return inside;
  });
}

Mask Band(int width, int height, Point a, Point b, double half_width) {
  const double length = std::hypot(b.x - a.x, b.y - a.y);
  // (nx, ny) stands at right angles to the band and is half_width long: from (0, 0) to (10, 0)
  // with 2 it is (0, 2). The points a and b must differ, as their distance is the divisor.
  const double nx = (a.y - b.y) / length * half_width;
  const double ny = (b.x - a.x) / length * half_width;
  return Polygon(
      width, height,
      {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}});
}

Mask Limb(int width, int height, Point a, Point b, double radius_a, double radius_b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double length_squared = dx * dx + dy * dy;
  return Render(width, height, [&](Point p) {
    // The nearest place on the line from a to b, as a fraction; clamping it rounds the ends. If a
    // and b coincide it stays 0, which leaves a disc of radius_a.
    const double along =
        length_squared > 0.0
            ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length_squared, 0.0, 1.0)
            : 0.0;
    const double radius = radius_a + (radius_b - radius_a) * along;
    return std::hypot(p.x - (a.x + along * dx), p.y - (a.y + along * dy)) <= radius;
  });
}

}  // namespace framegen
