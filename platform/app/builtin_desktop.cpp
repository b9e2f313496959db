#include "app/builtin_desktop.h"

#include <algorithm>

#include "base/canvas.h"

namespace platform::app {
namespace {

// A window of the desktop: frame, caption and a client area with icons in rows.
void Window(Canvas& canvas, int l, int t, int w, int h, std::uint32_t caption, int icons) {
  canvas.Fill({l, t, l + w, t + h}, 0x000000);
  canvas.Fill({l + 1, t + 1, l + w - 1, t + h - 1}, 0xC0C0C0);
  canvas.Fill({l + 4, t + 4, l + w - 4, t + 22}, caption);
  canvas.Fill({l + 4, t + 23, l + w - 4, t + h - 4}, 0xFFFFFF);
  static constexpr std::uint32_t kIconColours[] = {0xFFFF00, 0x00C000, 0xC00000, 0x0000FF,
                                                   0xFF8000, 0x008080, 0x800080, 0x808000};
  int x = l + 20;
  int y = t + 36;
  for (int i = 0; i < icons; ++i) {
    // Starts a new row when the icon would come too near the right edge. On a 640x480 screen the
    // first window has l = 40 and w = 360, so icons start at 60, 132, 204, 276 and 348, and the
    // twelve fill rows of 5, 5 and 2.
    if (x + 32 > l + w - 12) {
      x = l + 20;
      y += 64;
    }
    if (y + 44 > t + h - 8) break;
    canvas.Fill({x, y, x + 32, y + 32}, 0x000000);
    canvas.Fill({x + 2, y + 2, x + 30, y + 30}, kIconColours[i % 8]);
    canvas.Fill({x - 4, y + 38, x + 36, y + 44}, 0x404040);
    x += 72;
  }
}

}  // namespace

std::vector<std::uint32_t> BuiltinDesktop(int width, int height) {
  Canvas canvas(width, height, 0x000000);
  for (int y = 0; y < height; ++y) {
    auto shade = static_cast<std::uint32_t>(96 + 64 * y / std::max(height, 1));
    canvas.Fill({0, y, width, y + 1}, (shade / 3) << 16 | shade << 8 | shade);
  }
  Window(canvas, width / 16, height / 12, width * 9 / 16, height / 2, 0x000080, 12);
  Window(canvas, width * 7 / 16, height * 5 / 12, width / 2, height / 2, 0x808080, 6);
  return canvas.Pixels();
}

}  // namespace platform::app
