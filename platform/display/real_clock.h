// The real time of a backend on a real display, in milliseconds since the backend started, on
// the steady clock: what the timers run on there, and the one way such a backend measures a wait.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace platform::display {

class RealClock {
 public:
  std::uint32_t Now() const;

  // Milliseconds from now until `time`, 0 once it has come; -1 for no time at all.
  int Until(std::optional<std::uint32_t> time) const;

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// The one of two times that comes first (wrapping round as the clock does); either may be unset.
std::optional<std::uint32_t> Earlier(std::optional<std::uint32_t> a,
                                     std::optional<std::uint32_t> b);

}  // namespace platform::display
