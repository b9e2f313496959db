#include "display/x11/x_lock_cover.h"

#include <chrono>
#include <thread>

#include "display/x11/forwarded_input.h"

namespace platform::display::x11 {
namespace {

constexpr int kGrabAttempts = 300;
constexpr auto kGrabRetry = std::chrono::milliseconds(10);
constexpr std::size_t kLongestPassword = 20;

}  // namespace

std::unique_ptr<XLockCover> XLockCover::Open(std::string& error) {
  std::unique_ptr<XConnection> connection = XConnection::Open(error);
  if (connection == nullptr) return nullptr;
  std::unique_ptr<XLockCover> cover(new XLockCover(std::move(connection)));
  ::Display* display = cover->connection_->display();
  // Windows of other programs that appear, move or are raised on any screen.
  for (int screen = 0; screen < ScreenCount(display); ++screen) {
    XSelectInput(display, RootWindow(display, screen), SubstructureNotifyMask);
  }
  XSync(display, False);
  return cover;
}

XLockCover::XLockCover(std::unique_ptr<XConnection> connection)
    : connection_(std::move(connection)),
      covers_(connection_->display(), std::nullopt),
      grabs_(connection_->display(), connection_->root(), false,
             ButtonPressMask | ButtonReleaseMask | PointerMotionMask, None),
      prompt_(connection_->display(), covers_.On(connection_->screen()), kLongestPassword) {
  XSelectInput(connection_->display(), covers_.On(connection_->screen()), ExposureMask);
}

void XLockCover::Ask(bool asking) {
  if (asking) Cover();
  prompt_.Show(asking);
}

bool XLockCover::Grab(std::string& error) {
  if (const std::optional<std::string> wayland = WaylandHoldsInput()) {
    error = *wayland;
    return false;
  }
  for (int attempt = 0; attempt < kGrabAttempts && !connection_->Lost(); ++attempt) {
    if (grabs_.Try()) break;
    std::this_thread::sleep_for(kGrabRetry);
  }
  XSync(connection_->display(), False);
  if (connection_->Lost()) {
    error = "lost the connection to the X display";
    return false;
  }
  if (!grabs_.Both()) {
    error = !grabs_.keyboard() ? "another program holds the keyboard"
                               : "another program holds the pointer";
    grabs_.Release();
    XSync(connection_->display(), False);
    return false;
  }
  return true;
}

void XLockCover::Cover() {
  covers_.Show();
  onTop_ = true;
  XFlush(connection_->display());
}

bool XLockCover::Pump(const InputRoutes& routes) {
  ::Display* display = connection_->display();
  bool raise = false;
  while (!connection_->Lost() && XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    switch (event.type) {
      case KeyPress:
      case KeyRelease:
        if (prompt_.shown()) {
          prompt_.Key(event.xkey);
        } else if (const int link = routes.For(event.xkey.x_root, event.xkey.y_root); link >= 0) {
          ForwardInput(link, event);
        }
        break;
      case Expose:
        if (event.xexpose.count == 0) prompt_.Draw();
        break;
      case ButtonPress:
      case ButtonRelease:
      case MotionNotify:
        // Button and motion events begin as key events do.
        if (const int link = routes.For(event.xkey.x_root, event.xkey.y_root); link >= 0) {
          ForwardInput(link, event);
        }
        break;
      case MapNotify:
        raise = raise || !covers_.Holds(event.xmap.window);
        break;
      case ConfigureNotify:
        raise = raise || !covers_.Holds(event.xconfigure.window);
        break;
      case CirculateNotify:
        raise = raise || !covers_.Holds(event.xcirculate.window);
        break;
    }
  }
  if (raise && onTop_) {
    covers_.Show();
    XFlush(display);
  }
  return !connection_->Lost();
}

int XLockCover::ConnectionFd() const { return ConnectionNumber(connection_->display()); }

}  // namespace platform::display::x11
