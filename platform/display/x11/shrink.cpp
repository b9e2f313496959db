/*
 * Averages, for each target pixel of the clipped part, the source rectangle that Under gives for
 * its row and column, channel by channel; the top byte of the result is 0.
 */
#include "display/x11/shrink.h"

#include <algorithm>
#include <cstddef>

namespace platform::display::x11 {
namespace {

// The pixels of the larger side, [first, last), under pixel `i` of the smaller one.
struct Span {
  int first;
  int last;
};

// When shrinking, neighbouring spans meet without gap or overlap: from 10 to 4, pixels 0 to 3
// cover [0, 2), [2, 5), [5, 7) and [7, 10). The max keeps a span from being empty, and so the
// divisor in Shrink from being 0.
Span Under(int i, int from, int to) {
  const int first = static_cast<int>(static_cast<long long>(i) * from / to);
  const int last = static_cast<int>(static_cast<long long>(i + 1) * from / to);
  return {first, std::max(last, first + 1)};
}

}  // namespace

void Shrink(const std::uint32_t* from, int fromWidth, int fromHeight, std::uint32_t* to,
            int toWidth, int toHeight, const Rect& part) {
  const Rect r = part.Intersect({0, 0, toWidth, toHeight});
  for (int y = r.top; y < r.bottom; ++y) {
    const Span rows = Under(y, fromHeight, toHeight);
    for (int x = r.left; x < r.right; ++x) {
      const Span columns = Under(x, fromWidth, toWidth);
      // 32 bits hold the sum of about 16.8 million full channel values.
      std::uint32_t red = 0;
      std::uint32_t green = 0;
      std::uint32_t blue = 0;
      for (int sy = rows.first; sy < rows.last; ++sy) {
        const std::uint32_t* row = from + static_cast<std::ptrdiff_t>(sy) * fromWidth;
        for (int sx = columns.first; sx < columns.last; ++sx) {
          red += row[sx] >> 16 & 0xFF;
          green += row[sx] >> 8 & 0xFF;
          blue += row[sx] & 0xFF;
        }
      }
      const std::uint32_t n =
          static_cast<std::uint32_t>((rows.last - rows.first) * (columns.last - columns.first));
      // Rounded to the nearest.
      to[static_cast<std::ptrdiff_t>(y) * toWidth + x] =
          (red + n / 2) / n << 16 | (green + n / 2) / n << 8 | (blue + n / 2) / n;
    }
  }
}

}  // namespace platform::display::x11
