/*
 * Reduces each colour mask to a shift and a bit count, then converts pixels channel by channel
 * with these. A channel with an empty mask gives 0 both ways.
 */
#include "display/x11/pixel_format.h"

#include <bit>

namespace platform::display::x11 {
PixelFormat::PixelFormat(unsigned long redMask, unsigned long greenMask, unsigned long blueMask)
    : red_(Channel::Of(redMask)), green_(Channel::Of(greenMask)), blue_(Channel::Of(blueMask)) {}

PixelFormat::Channel PixelFormat::Channel::Of(unsigned long mask) {
  const auto m = static_cast<std::uint32_t>(mask);
  if (m == 0) return {};
  // Assumes that the mask's bits are adjacent: 0xF800 gives shift 11 and 5 bits.
  return {std::countr_zero(m), std::popcount(m)};
}

std::uint32_t PixelFormat::Channel::From8(std::uint32_t value) const {
  if (bits == 0) return 0;
  std::uint32_t v = value & 0xFF;
  if (bits <= 8) {
    v >>= 8 - bits;
  } else {
    // Fills the new low bits with the value's top ones, so that full stays full: for 10 bits 0xFF
    // becomes 0x3FC | 3 = 0x3FF.
    v = v << (bits - 8) | v >> (16 - bits);
  }
  return v << shift;
}

std::uint32_t PixelFormat::Channel::To8(std::uint32_t pixel) const {
  if (bits == 0) return 0;
  const std::uint32_t v = (pixel >> shift) & ((1u << bits) - 1);
  if (bits >= 8) return v >> (bits - 8);
  std::uint32_t widened = 0;
  int have = 0;
  // With 5 bits, 10110 is repeated to 1011010110, and dropping the 2 surplus bits leaves 10110101.
  for (; have < 8; have += bits) widened = widened << bits | v;
  return widened >> (have - 8);
}

std::uint32_t PixelFormat::FromXrgb(std::uint32_t xrgb) const {
  return red_.From8(xrgb >> 16) | green_.From8(xrgb >> 8) | blue_.From8(xrgb);
}

std::uint32_t PixelFormat::ToXrgb(std::uint32_t pixel) const {
  return red_.To8(pixel) << 16 | green_.To8(pixel) << 8 | blue_.To8(pixel);
}

bool PixelFormat::IsXrgb() const {
  return red_.shift == 16 && red_.bits == 8 && green_.shift == 8 && green_.bits == 8 &&
         blue_.shift == 0 && blue_.bits == 8;
}

}  // namespace platform::display::x11
