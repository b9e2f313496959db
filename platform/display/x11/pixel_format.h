// How a TrueColor visual lays out red, green and blue in a pixel, and the conversion between its
// pixels and the framebuffer's 32-bit XRGB ones (8 bits per channel).
#pragma once

#include <cstdint>

namespace platform::display::x11 {

class PixelFormat {
 public:
  PixelFormat(unsigned long redMask, unsigned long greenMask, unsigned long blueMask);

  // The visual's pixel for an XRGB colour: each channel cut (or widened) to the visual's bits.
  std::uint32_t FromXrgb(std::uint32_t xrgb) const;
  // The XRGB colour of one of the visual's pixels: each channel widened to 8 bits by repeating
  // its bits, so that FromXrgb gives the same pixel back for channels of 8 bits or fewer.
  std::uint32_t ToXrgb(std::uint32_t pixel) const;
  // Pixels are XRGB already: 8 bits each of red, green and blue from the top of 24 bits.
  bool IsXrgb() const;

 private:
  struct Channel {
    int shift = 0;
    int bits = 0;
    static Channel Of(unsigned long mask);
    std::uint32_t From8(std::uint32_t value) const;
    std::uint32_t To8(std::uint32_t pixel) const;
  };
  Channel red_;
  Channel green_;
  Channel blue_;
};

}  // namespace platform::display::x11
