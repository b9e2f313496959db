#include <chrono>
#include <cstdio>
#include <thread>

#include "display/x11/x11_backend.h"

namespace platform::display::x11 {
namespace {

// Another program may hold a grab for a moment (a menu, a drag): ask again for a few seconds.
constexpr int kGrabAttempts = 30;
constexpr auto kGrabRetry = std::chrono::milliseconds(100);

}  // namespace

void X11Backend::GrabInput() {
  const XWindow* target = nullptr;
  for (const auto& window : windows_) {
    if (!window->mapped()) continue;
    if (window->state().topmost) {
      target = window.get();
      break;
    }
    if (target == nullptr) target = window.get();
  }
  if (target == nullptr) return;
  ::Display* display = connection_->display();
  bool keyboard = false;
  bool pointer = false;
  for (int attempt = 1;; ++attempt) {
    // Owner events: what goes to another of the program's windows (a dialog over the saver
    // window) reaches that window; the rest comes to the saver window.
    keyboard = keyboard || XGrabKeyboard(display, target->xid(), True, GrabModeAsync, GrabModeAsync,
                                         CurrentTime) == GrabSuccess;
    pointer = pointer ||
              XGrabPointer(display, target->xid(), True,
                           ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                           GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
    if ((keyboard && pointer) || attempt == kGrabAttempts) break;
    std::this_thread::sleep_for(kGrabRetry);
  }
  if (!keyboard) {
    std::fputs("quarbel: could not grab the keyboard; other programs may still get input\n",
               stderr);
  }
  if (!pointer) {
    std::fputs("quarbel: could not grab the pointer; other programs may still get input\n", stderr);
  }
}

void X11Backend::GetCursorPos(int& x, int& y) {
  Window root = None;
  Window child = None;
  int rootX = 0;
  int rootY = 0;
  int windowX = 0;
  int windowY = 0;
  unsigned mask = 0;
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
