/*
 * Counts milliseconds from the clock object's creation and compares such times across their 32-bit
 * wrap.
 */
#include "display/real_clock.h"

namespace platform::display {

std::uint32_t RealClock::Now() const {
  const auto elapsed = std::chrono::steady_clock::now() - start_;
  return static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

int RealClock::Until(std::optional<std::uint32_t> time) const {
  if (!time) return -1;
  // Read as signed, the difference survives the wrap: from 0xFFFFFFF0 to 0x10 it is 32 ms.
  const auto left = static_cast<std::int32_t>(*time - Now());
  return left > 0 ? left : 0;
}

std::optional<std::uint32_t> Earlier(std::optional<std::uint32_t> a,
                                     std::optional<std::uint32_t> b) {
  if (!a || !b) return a ? a : b;
  return static_cast<std::int32_t>(*a - *b) <= 0 ? a : b;
}

}  // namespace platform::display
