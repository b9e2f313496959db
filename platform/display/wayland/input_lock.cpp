/*
 * Takes the input away from other programs and gives it back on destruction. Take prefers the
 * session lock and waits for its locked or finished event; only where no lock manager exists does
 * it turn to the input inhibitor. The Connection is held by reference and must outlive the lock,
 * whose destructor still sends requests through it.
 */
#include "display/wayland/input_lock.h"

namespace platform::display::wayland {

std::unique_ptr<InputLock> InputLock::Take(Connection& connection, std::string& error) {
  // Made before anything is asked for: the listener needs its address, and each failing return
  // lets the destructor release what was already taken.
  std::unique_ptr<InputLock> lock(new InputLock(connection));
  if (ext_session_lock_manager_v1* manager = connection.lockManager()) {
    lock->sessionLock_ = ext_session_lock_manager_v1_lock(manager);
    static constexpr ext_session_lock_v1_listener kListener = {.locked = Locked,
                                                               .finished = Finished};
    ext_session_lock_v1_add_listener(lock->sessionLock_, &kListener, lock.get());
    while (!lock->locked_ && !lock->finished_) {
      if (!connection.Dispatch(-1)) {
        error = "the Wayland compositor closed the connection while the session was locked";
        return nullptr;
      }
    }
    if (lock->finished_) {
      error = "the Wayland compositor refused to lock the session (another locker holds it?)";
      return nullptr;
    }
    return lock;
  }
  if (zwlr_input_inhibit_manager_v1* manager = connection.inhibitManager()) {
    lock->inhibitor_ = zwlr_input_inhibit_manager_v1_get_inhibitor(manager);
    // The inhibitor has no event to confirm it. A refusal is a protocol error, which ends the
    // connection and so makes the round trip fail.
    if (!connection.Roundtrip()) {
      error = connection.ProtocolErrorOf(&zwlr_input_inhibit_manager_v1_interface)
                  ? "another program holds the input (the compositor's input inhibitor)"
                  : "the Wayland compositor closed the connection while input was inhibited";
      return nullptr;
    }
    return lock;
  }
  error =
      "the Wayland compositor offers neither a session lock (ext_session_lock_manager_v1) nor an "
      "input inhibitor (zwlr_input_inhibit_manager_v1)";
  return nullptr;
}

InputLock::~InputLock() {
  if (sessionLock_ != nullptr) {
    // The protocol ties the request to the locked event: after it only unlock_and_destroy is
    // allowed, before it only destroy.
    if (locked_) {
      ext_session_lock_v1_unlock_and_destroy(sessionLock_);
    } else {
      ext_session_lock_v1_destroy(sessionLock_);
    }
  }
  if (inhibitor_ != nullptr) zwlr_input_inhibitor_v1_destroy(inhibitor_);
  // Sends the release and waits until the compositor has handled it, as the requests above are
  // only queued.
  if (!connection_.Lost()) connection_.Roundtrip();
}

void InputLock::Locked(void* data, ext_session_lock_v1*) {
  static_cast<InputLock*>(data)->locked_ = true;
}

void InputLock::Finished(void* data, ext_session_lock_v1*) {
  static_cast<InputLock*>(data)->finished_ = true;
}

}  // namespace platform::display::wayland
