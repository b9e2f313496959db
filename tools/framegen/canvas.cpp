/*
 * Keeps the pixels row by row and visits every pixel for each query or fill, in canvas
 * coordinates, so the checkers of neighbouring masks line up.
 */
#include "canvas.h"

namespace framegen {

Canvas::Canvas(int width, int height, Colour background)
    : width_(width),
      height_(height),
      pixels_(static_cast<std::size_t>(width * height), background) {}

Mask Canvas::Where(Colour colour) const {
  Mask mask(width_, height_);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      if (At(x, y) == colour) mask.Add(x, y);
    }
  }
  return mask;
}

void Canvas::Fill(const Mask& mask, Paint paint) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      if (mask.Contains(x, y)) pixels_[y * width_ + x] = paint.At(x, y);
    }
  }
}

// Black goes first; the paint then covers the mask itself and leaves the rim.
void Canvas::FillOutlined(const Mask& mask, Paint paint) {
  Fill(mask.Grown(), kBlack);
  Fill(mask, paint);
}

}  // namespace framegen
