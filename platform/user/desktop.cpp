/*
 * Holds one copy of the screen's device pixels in the current UserState: KeepDesktop fills it,
 * RestoreDesktop copies parts of it back. The uncovered area is worked out in the unscaled
 * coordinates of the windows and scaled to device pixels just before the copying.
 */
#include "user/desktop.h"

#include <algorithm>
#include <vector>

#include "gdi/screen_dc.h"
#include "user/user_state.h"
#include "user/window.h"

namespace platform::user {
namespace {

std::vector<std::uint32_t>& Picture() { return UserState::Current().desktop; }

}  // namespace

void KeepDesktop() {
  gdi::Screen& screen = gdi::Screen::Get();
  const std::uint32_t* p = screen.Pixels();
  Picture().assign(p, p + static_cast<size_t>(screen.DeviceWidth()) * screen.DeviceHeight());
}

void RestoreDesktop(const Region& area) {
  gdi::Screen& screen = gdi::Screen::Get();
  std::vector<std::uint32_t>& picture = Picture();
  const int stride = screen.DeviceWidth();
  // Catches both a picture not yet kept and a screen that has changed size since: the row offsets
  // below are right only for a picture of exactly this size.
  if (picture.size() != static_cast<size_t>(stride) * screen.DeviceHeight()) return;
  Region bare = area.Intersect(Rect{0, 0, screen.Width(), screen.Height()});
  WindowTable& table = WindowTable::Get();
  for (HWND h : table.TopLevels()) {
    Window* w = table.Find(h);
    if (w != nullptr && w->Visible()) bare = bare.Subtract(w->rect);
  }
  bare = bare.Scaled(screen.Scale());
  screen.Sync(bare);
  for (const Rect& r : bare.Rects()) {
    for (int y = r.top; y < r.bottom; ++y) {
      size_t row = static_cast<size_t>(y) * stride;
      std::copy(picture.begin() + row + r.left, picture.begin() + row + r.right,
                screen.Pixels() + row + r.left);
    }
    screen.MarkDirty(r);
  }
}

}  // namespace platform::user
