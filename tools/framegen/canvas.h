// A picture of palette indices, drawn on by filling masks with paints.
#pragma once

#include <cstdint>
#include <vector>

#include "mask.h"
#include "palette.h"

namespace framegen {

// A solid colour, or a checker of two colours whose first one lies where x + y is even.
struct Paint {
  Colour even;
  Colour odd;

  static constexpr Paint Solid(Colour colour) { return {colour, colour}; }
  static constexpr Paint Checker(Colour even, Colour odd) { return {even, odd}; }

  Colour At(int x, int y) const { return (x + y) % 2 == 0 ? even : odd; }
};

class Canvas {
 public:
  Canvas(int width, int height, Colour background);

  int width() const { return width_; }
  int height() const { return height_; }

  Colour At(int x, int y) const { return pixels_[y * width_ + x]; }
  // The pixels that hold the colour.
  Mask Where(Colour colour) const;

  void Fill(const Mask& mask, Paint paint);
  void Fill(const Mask& mask, Colour colour) { Fill(mask, Paint::Solid(colour)); }
  // Fills the mask, first laying a one-pixel black outline around it over what lies beneath.
  void FillOutlined(const Mask& mask, Paint paint);
  void FillOutlined(const Mask& mask, Colour colour) { FillOutlined(mask, Paint::Solid(colour)); }

 private:
  int width_;
  int height_;
  std::vector<Colour> pixels_;
};

}  // namespace framegen
