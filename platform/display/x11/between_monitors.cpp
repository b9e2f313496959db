#include "display/x11/between_monitors.h"

#include <unistd.h>

#include "display/x11/run_windows.h"

namespace platform::display::x11 {

std::unique_ptr<BetweenMonitors> BetweenMonitors::Open(const std::vector<Rect>& monitors) {
  std::string error;
  std::unique_ptr<XConnection> connection = XConnection::Open(error);
  if (connection == nullptr) return nullptr;
  Region between(Rect{0, 0, connection->width(), connection->height()});
  for (const Rect& monitor : monitors) between = between.Subtract(monitor);
  if (between.Empty()) return nullptr;
  return std::unique_ptr<BetweenMonitors>(new BetweenMonitors(std::move(connection), between));
}

BetweenMonitors::BetweenMonitors(std::unique_ptr<XConnection> connection, const Region& between)
    : connection_(std::move(connection)) {
  ::Display* display = connection_->display();
  for (const Rect& part : between.Rects()) {
    XSetWindowAttributes attributes{};
    attributes.background_pixel = BlackPixel(display, connection_->screen());
    attributes.override_redirect = True;
    const Window window = XCreateWindow(
        display, connection_->root(), part.left, part.top, static_cast<unsigned>(part.Width()),
        static_cast<unsigned>(part.Height()), 0, CopyFromParent, InputOutput, CopyFromParent,
        CWBackPixel | CWOverrideRedirect, &attributes);
    MarkRun(display, window, getpid());
    XMapRaised(display, window);
    windows_.push_back(window);
  }
  XSync(display, False);
}

BetweenMonitors::~BetweenMonitors() {
  for (Window window : windows_) XDestroyWindow(connection_->display(), window);
  XSync(connection_->display(), False);
}

}  // namespace platform::display::x11
