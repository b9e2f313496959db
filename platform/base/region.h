// Rectangles and regions in device pixels, as the platform uses them inside.
#pragma once

#include <algorithm>
#include <vector>

namespace platform {

// A rectangle with exclusive right and bottom edges; empty when it has no area.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Empty() const { return right <= left || bottom <= top; }
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  Rect Offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
  // Each pixel as an n x n block of pixels.
  Rect Scaled(int n) const { return {left * n, top * n, right * n, bottom * n}; }
  Rect Intersect(const Rect& o) const {
    return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
            std::min(bottom, o.bottom)};
  }
  Rect Union(const Rect& o) const {
    if (Empty()) return o;
    if (o.Empty()) return *this;
    return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
            std::max(bottom, o.bottom)};
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// A set of pixels made of non-overlapping rectangles.
class Region {
 public:
  Region() = default;
  explicit Region(const Rect& r) {
    if (!r.Empty()) rects_.push_back(r);
  }

  const std::vector<Rect>& Rects() const { return rects_; }
  bool Empty() const { return rects_.empty(); }

  bool Contains(int x, int y) const {
    return std::any_of(rects_.begin(), rects_.end(),
                       [&](const Rect& r) { return r.Contains(x, y); });
  }

  Rect Bounds() const {
    Rect b;
    for (const Rect& r : rects_) b = b.Union(r);
    return b;
  }

  Region Intersect(const Rect& clip) const {
    Region out;
    for (const Rect& r : rects_) {
      Rect i = r.Intersect(clip);
      if (!i.Empty()) out.rects_.push_back(i);
    }
    return out;
  }

  Region Intersect(const Region& other) const {
    Region out;
    for (const Rect& r : other.rects_) {
      Region part = Intersect(r);
      out.rects_.insert(out.rects_.end(), part.rects_.begin(), part.rects_.end());
    }
    return out;
  }

  // Removes the pixels of `hole`, splitting each rectangle into at most four pieces.
  Region Subtract(const Rect& hole) const {
    Region out;
    for (const Rect& r : rects_) {
      Rect i = r.Intersect(hole);
      if (i.Empty()) {
        out.rects_.push_back(r);
        continue;
      }
      out.Add({r.left, r.top, r.right, i.top});
      out.Add({r.left, i.bottom, r.right, r.bottom});
      out.Add({r.left, i.top, i.left, i.bottom});
      out.Add({i.right, i.top, r.right, i.bottom});
    }
    return out;
  }

  Region Unite(const Rect& r) const {
    Region out = Subtract(r);
    out.Add(r);
    return out;
  }

  Region Offset(int dx, int dy) const {
    Region out;
    for (const Rect& r : rects_) out.rects_.push_back(r.Offset(dx, dy));
    return out;
  }

  Region Scaled(int n) const {
    Region out;
    for (const Rect& r : rects_) out.rects_.push_back(r.Scaled(n));
    return out;
  }

 private:
  void Add(const Rect& r) {
    if (!r.Empty()) rects_.push_back(r);
  }

  std::vector<Rect> rects_;
};

}  // namespace platform
