// What the guardian of a password-protected saver holds of a compositor with a session lock: a
// connection of its own and nothing else. The compositor keeps the session locked should the
// saver die, and lets the saver that the guardian starts again take the lock over; the guardian
// only learns from its connection whether the compositor is still there.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "display/lock_cover.h"

namespace platform::display::wayland {

class Connection;

class SessionLockGuard final : public display::LockCover {
 public:
  explicit SessionLockGuard(std::unique_ptr<Connection> connection);
  ~SessionLockGuard() override;

  // The saver locks the session itself; false when the compositor is gone.
  bool Grab(std::string& error) override;
  // The locked session shows nothing but the compositor's own picture until a saver locks it.
  void Cover() override {}
  void Beneath() override {}
  // False once the connection is gone.
  bool Pump(const InputRoutes& routes) override;
  bool Asks() const override { return false; }
  void Ask(bool) override {}
  std::optional<std::string> Answer() override { return std::nullopt; }
  int ConnectionFd() const override;

 private:
  std::unique_ptr<Connection> connection_;
};

}  // namespace platform::display::wayland
