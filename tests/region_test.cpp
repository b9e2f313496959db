// Region's subtract and unite against a set of pixels, on random rectangles: after every step the
// region holds exactly the pixels of the set, in rectangles that do not overlap.
#include "base/region.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <random>
#include <sstream>
#include <string>

namespace {

using platform::Rect;
using platform::Region;

constexpr int kSide = 24;
constexpr Rect kField{0, 0, kSide, kSide};
using Pixels = std::bitset<kSide * kSide>;

// A rectangle in the field, now and then an empty one.
Rect RandomRect(std::mt19937& random) {
  std::uniform_int_distribution<int> edge(0, kSide);
  const auto [left, right] = std::minmax({edge(random), edge(random)});
  const auto [top, bottom] = std::minmax({edge(random), edge(random)});
  return {left, top, right, bottom};
}

void Mark(Pixels& pixels, const Rect& r, bool on) {
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      if (r.Contains(x, y)) pixels[y * kSide + x] = on;
    }
  }
}

std::string Describe(const Region& region) {
  std::ostringstream out;
  for (const Rect& r : region.Rects()) {
    out << " {" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "}";
  }
  return out.str();
}

// What is wrong with the region for the pixels it should hold; empty when nothing is.
std::string Fault(const Region& region, const Pixels& pixels) {
  long area = 0;
  for (const Rect& r : region.Rects()) {
    if (r.Empty()) return "an empty rectangle";
    if (r.Intersect(kField) != r) return "a rectangle beyond the field";
    area += static_cast<long>(r.Width()) * r.Height();
  }
  for (std::size_t i = 0; i < region.Rects().size(); ++i) {
    for (std::size_t j = i + 1; j < region.Rects().size(); ++j) {
      if (!region.Rects()[i].Intersect(region.Rects()[j]).Empty()) return "overlapping rectangles";
    }
  }
  Pixels held;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) held[y * kSide + x] = region.Contains(x, y);
  }
  if (held != pixels) return "other pixels than the set";
  if (area != static_cast<long>(pixels.count())) return "an area other than the set's";
  return "";
}

TEST(RegionProperty, SubtractAndUniteKeepExactlyThePixelsInRectanglesThatDoNotOverlap) {
  std::mt19937 random(20240611);
  std::bernoulli_distribution unite(0.5);
  for (int run = 0; run < 300; ++run) {
    const Rect start = RandomRect(random);
    Region region(start);
    Pixels pixels;
    Mark(pixels, start, true);
    for (int step = 0; step < 8; ++step) {
      const Rect r = RandomRect(random);
      const bool add = unite(random);
      region = add ? region.Unite(r) : region.Subtract(r);
      Mark(pixels, r, add);
      const std::string fault = Fault(region, pixels);
      ASSERT_EQ(fault, "") << "run " << run << ", step " << step << ": "
                           << (add ? "unite " : "subtract ") << "{" << r.left << "," << r.top << ","
                           << r.right << "," << r.bottom << "} gave" << Describe(region);
    }
  }
}

}  // namespace
