// What keeps input from other programs while a protected saver runs: the compositor's session
// lock where it has one (the session stays locked should the program die), else wlroots' input
// inhibitor (all input to this client).
#pragma once

#include <memory>
#include <string>

#include "display/wayland/connection.h"

namespace platform::display::wayland {

class InputLock {
 public:
  // Locks the session, or inhibits input, and waits until the compositor has done so; nullptr,
  // with `error` saying why, when it refuses or offers neither.
  static std::unique_ptr<InputLock> Take(Connection& connection, std::string& error);
  // Unlocks: the program ends once the password has been given.
  ~InputLock();
  InputLock(const InputLock&) = delete;
  InputLock& operator=(const InputLock&) = delete;

  // The session lock, whose surfaces are the only ones shown; nullptr with the inhibitor.
  ext_session_lock_v1* sessionLock() const { return sessionLock_; }
  // Whether the compositor has ended the session lock after it had locked (the session was
  // unlocked in a way of the compositor's own): the lock surfaces show no more.
  bool ended() const { return locked_ && finished_; }

 private:
  explicit InputLock(Connection& connection) : connection_(connection) {}
  static void Locked(void* data, ext_session_lock_v1*);
  static void Finished(void* data, ext_session_lock_v1*);

  Connection& connection_;
  ext_session_lock_v1* sessionLock_ = nullptr;
  zwlr_input_inhibitor_v1* inhibitor_ = nullptr;
  bool locked_ = false;
  bool finished_ = false;
};

}  // namespace platform::display::wayland
