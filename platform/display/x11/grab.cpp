// Saver mode's hold on the keyboard and the pointer. Both are grabbed on the root window of the
// program's screen, with owner events, so that the program's own windows (the saver window, a
// dialog over it) get their input as usual and nothing reaches another program; the pointer is
// confined to that screen.
#include <chrono>
#include <cstdlib>
#include <thread>

#include "display/x11/x11_backend.h"

namespace platform::display::x11 {
namespace {

// Another program may hold a grab for a moment (a menu, a drag): ask again for a few seconds.
constexpr int kLockAttempts = 30;
constexpr std::uint32_t kGrabRetry = 100;  // milliseconds

}  // namespace

bool X11Backend::TryGrab() {
  nextGrabTry_ = Now() + kGrabRetry;
  return grabs_.Try();
}

void X11Backend::GrabInput() {
  grabWanted_ = true;
  TryGrab();
}

bool X11Backend::LockInput(std::string& error) {
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (wayland != nullptr && *wayland != '\0') {
    error =
        "the X display belongs to a Wayland session, whose compositor gets input whatever an "
        "X program holds";
    return false;
  }
  for (int attempt = 1; !TryGrab(); ++attempt) {
    if (attempt == kLockAttempts) {
      error = !grabs_.keyboard() ? "another program holds the keyboard"
                                 : "another program holds the pointer";
      ReleaseGrabs();
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kGrabRetry));
  }
  grabWanted_ = true;
  return true;
}

void X11Backend::ReleaseGrabs() {
  grabs_.Release();
  XFlush(connection_->display());
}

std::optional<std::uint32_t> X11Backend::GrabRetryDue() {
  if (!grabWanted_ || grabs_.Both()) return std::nullopt;
  if (static_cast<std::int32_t>(nextGrabTry_ - Now()) <= 0) TryGrab();
  if (grabs_.Both()) return std::nullopt;
  return nextGrabTry_;
}

}  // namespace platform::display::x11
