/*
 * Keeps a Wayland connection alive for as long as the guard lives, and reports whether it still
 * works.
 */
#include "display/wayland/session_lock_guard.h"

#include "display/wayland/connection.h"

namespace platform::display::wayland {

SessionLockGuard::SessionLockGuard(std::unique_ptr<Connection> connection)
    : connection_(std::move(connection)) {}

SessionLockGuard::~SessionLockGuard() = default;

bool SessionLockGuard::Grab(std::string& error) {
  // Nothing is requested here; a completed roundtrip shows that the compositor still answers.
  if (connection_->Roundtrip()) return true;
  error = "lost the connection to the Wayland compositor";
  return false;
}

// The routes are not used. Both a failed dispatch and a lost connection end in false.
bool SessionLockGuard::Pump(const InputRoutes&) { return connection_->Dispatch(0) && !connection_->Lost(); }

int SessionLockGuard::ConnectionFd() const { return wl_display_get_fd(connection_->display()); }

}  // namespace platform::display::wayland
