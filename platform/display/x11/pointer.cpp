/*
 * Reads, moves and hides the pointer through Xlib, in coordinates of the root window. Moving and
 * hiding end with XFlush, because the requests could otherwise wait in Xlib's output buffer.
 */
#include "display/x11/x11_backend.h"

namespace platform::display::x11 {
void X11Backend::GetCursorPos(int& x, int& y) {
  Window root = None;
  Window child = None;
  int rootX = 0;
  int rootY = 0;
  int windowX = 0;
  int windowY = 0;
  unsigned mask = 0;
  // False when the pointer is on another screen than this root; x and y then keep the caller's
  // values.
  if (XQueryPointer(connection_->display(), connection_->root(), &root, &child, &rootX, &rootY,
                    &windowX, &windowY, &mask)) {
    x = rootX;
    y = rootY;
  }
}

void X11Backend::SetCursorPos(int x, int y) {
  XWarpPointer(connection_->display(), None, connection_->root(), 0, 0, 0, 0, x, y);
  XFlush(connection_->display());
}

// The windows carry the cursor; while the pointer is grabbed, the window under it still decides.
void X11Backend::ShowCursor(bool visible) {
  if (cursorHidden_ == !visible) return;
  cursorHidden_ = !visible;
  const Cursor cursor = cursorHidden_ ? connection_->invisibleCursor() : None;
  for (const auto& window : windows_) window->SetCursor(cursor);
  XFlush(connection_->display());
}

}  // namespace platform::display::x11
