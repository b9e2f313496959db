/*
 * Blackens the parts of the X screen that no monitor shows and keeps them on top. Open works out
 * the region left over, and the constructor puts one window over each of its rectangles. Pump then
 * reads the root window's events and raises the windows again when a window from outside this run
 * has changed.
 */
#include "display/x11/between_monitors.h"

#include <unistd.h>

#include "display/x11/run_windows.h"

namespace platform::display::x11 {

std::unique_ptr<BetweenMonitors> BetweenMonitors::Open(const std::vector<Rect>& monitors) {
  std::string error;
  std::unique_ptr<XConnection> connection = XConnection::Open(error);
  if (connection == nullptr) return nullptr;
  // Monitors of 1920x1080 and 1280x1024 side by side on a 3200x1080 screen leave a strip of
  // 1280x56 at (1920, 1024).
  Region between(Rect{0, 0, connection->width(), connection->height()});
  for (const Rect& monitor : monitors) between = between.Subtract(monitor);
  if (between.Empty()) return nullptr;
  return std::unique_ptr<BetweenMonitors>(new BetweenMonitors(std::move(connection), between));
}

BetweenMonitors::BetweenMonitors(std::unique_ptr<XConnection> connection, const Region& between)
    : connection_(std::move(connection)) {
  ::Display* display = connection_->display();
  XSelectInput(display, connection_->root(), SubstructureNotifyMask);
  for (const Rect& part : between.Rects()) {
    XSetWindowAttributes attributes{};
    attributes.background_pixel = BlackPixel(display, connection_->screen());
    // Keeps a window manager from placing or framing the windows.
    attributes.override_redirect = True;
    // The pointer is hidden there as it is over the savers.
    attributes.cursor = connection_->invisibleCursor();
    const Window window = XCreateWindow(
        display, connection_->root(), part.left, part.top, static_cast<unsigned>(part.Width()),
        static_cast<unsigned>(part.Height()), 0, CopyFromParent, InputOutput, CopyFromParent,
        CWBackPixel | CWOverrideRedirect | CWCursor, &attributes);
    // Marked before it is mapped, so that whoever hears of the mapping already finds the mark.
    MarkRun(display, window, getpid());
    XMapRaised(display, window);
    windows_.push_back(window);
  }
  XSync(display, False);
}

void BetweenMonitors::Pump() {
  ::Display* display = connection_->display();
  bool raise = false;
  while (!connection_->Lost() && XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    const Window changed = event.type == MapNotify         ? event.xmap.window
                           : event.type == ConfigureNotify ? event.xconfigure.window
                           : event.type == CirculateNotify ? event.xcirculate.window
                                                           : None;
    // Raising the windows below brings ConfigureNotify events of their own; without the test for
    // this run's mark, each raise would cause the next.
    raise = raise || (changed != None && !OfRun(display, changed, getpid()));
  }
  if (!raise) return;
  // Once after the queue is drained, however many events asked for it.
  for (Window window : windows_) XRaiseWindow(display, window);
  XFlush(display);
}

// The body runs before the members go, so the connection is still open here.
BetweenMonitors::~BetweenMonitors() {
  for (Window window : windows_) XDestroyWindow(connection_->display(), window);
  XSync(connection_->display(), False);
}

}  // namespace platform::display::x11
