// A display with nothing but a size: it shows nothing, hosts no windows, has no input and runs
// on the virtual clock. Sessions that need no screen, such as the unit tests', run on it.
#pragma once

#include "display/display.h"

namespace platform::display {

class NullDisplay final : public Display {
 public:
  NullDisplay(int width, int height) : width_(width), height_(height) {}

  int Width() const override { return width_; }
  int Height() const override { return height_; }

 private:
  int width_;
  int height_;
};

}  // namespace platform::display
