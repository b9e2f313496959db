// The pixel memory of deleted bitmaps, kept for new bitmaps of the same size: the walk makes and
// deletes bitmaps of the same few sizes at every step, and taking fresh memory from the system
// each time would cost more than drawing into it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

namespace platform::gdi {

template <class T>
class PixelPool {
 public:
  // A buffer of n pixels, all 0 when `zero`; otherwise what they hold is left over.
  std::vector<T> Take(std::size_t n, bool zero) {
    for (auto it = free_.rbegin(); it != free_.rend(); ++it) {
      if (it->size() != n) continue;
      std::vector<T> buffer = std::move(*it);
      free_.erase(std::next(it).base());
      bytes_ -= n * sizeof(T);
      if (zero) std::fill(buffer.begin(), buffer.end(), T(0));
      return buffer;
    }
    return std::vector<T>(n);
  }

  void Give(std::vector<T> buffer) {
    if (buffer.empty() || buffer.size() * sizeof(T) > kMaxBytes) return;
    bytes_ += buffer.size() * sizeof(T);
    free_.push_back(std::move(buffer));
    while (bytes_ > kMaxBytes || free_.size() > kMaxBuffers) {
      bytes_ -= free_.front().size() * sizeof(T);
      free_.erase(free_.begin());
    }
  }

 private:
  static constexpr std::size_t kMaxBytes = 16 << 20;
  static constexpr std::size_t kMaxBuffers = 16;

  std::vector<std::vector<T>> free_;  // the most recently given last
  std::size_t bytes_ = 0;
};

}  // namespace platform::gdi
