// A compositor stand-in with the session lock (ext_session_lock_v1), for the saver's lock path
// where no real compositor at hand has one. It runs on a thread of the test, on a socket of its
// own, and offers what the saver needs to choose the session lock: surfaces, shared memory
// (whose buffers it reads), outputs, a seat with a keyboard (a US keymap) and a pointer, the
// layer shell, screen copy (which gives a picture of the test's) and the session lock manager,
// but no input inhibitor. It records what its clients did with the lock, and ends a client
// that breaks the protocol as a compositor would.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "temp_dir.h"
#include "x11_test_support.h"

namespace sessionlocktest {

struct OutputSpec {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// What the compositor answers to a client that asks for the lock.
enum class LockPolicy {
  // Locks unless a living client holds the lock; a client that died locked leaves the session
  // locked, and the next client that asks takes it over.
  TakeOverAbandoned,
  // Refuses every lock (finished without locked), as a compositor whose policy keeps the client
  // from locking.
  Refuse,
  // Answers no lock, as a compositor that hangs or dies before it has locked.
  NeverAnswer,
};

// One ext_session_lock_v1 object, in the order they were asked for.
struct LockRecord {
  int client = 0;                   // clients are numbered from 1 in the order they connected
  bool locked = false;              // the compositor sent `locked`
  bool finished = false;            // ... or `finished`
  bool unlocked = false;            // the client sent unlock_and_destroy
  bool destroyed = false;           // the client sent destroy
  bool diedWith = false;            // the object ended with its client, neither request sent
  std::vector<int> surfaceOutputs;  // outputs (by index) that got a lock surface
};

// What a lock surface showed last.
struct LockSurfaceRecord {
  int lock = 0;  // index into Record::locks
  int output = 0;
  int commits = 0;  // commits with a buffer
  x11test::Screenshot last;
  bool destroyed = false;
};

struct Record {
  std::vector<LockRecord> locks;
  std::vector<LockSurfaceRecord> lockSurfaces;
  bool sessionLocked = false;
  // Commits with a buffer made while the session was not locked, or on a lock surface whose
  // lock had not been sent `locked`: what showed before the lock.
  int commitsUnlocked = 0;
  // Protocol errors that ended a client, as "interface: message".
  std::vector<std::string> errors;
};

struct ServerState;

class SessionLockServer {
 public:
  // `picture(output, x, y)` is what screen copy gives of an output.
  SessionLockServer(std::vector<OutputSpec> outputs, LockPolicy policy,
                    std::function<std::uint32_t(int output, int x, int y)> picture);
  // Ends as a compositor that dies: every client loses its connection.
  ~SessionLockServer();
  SessionLockServer(const SessionLockServer&) = delete;
  SessionLockServer& operator=(const SessionLockServer&) = delete;

  // The environment of a client: XDG_RUNTIME_DIR and WAYLAND_DISPLAY for the socket, no DISPLAY.
  std::vector<std::string> ClientEnvironment() const;
  // A copy of what has been recorded so far.
  Record Snapshot();
  // Types the text (letters, digits) on the keyboard, Shift held for capitals, to the client
  // that holds the lock; or presses and releases a key by its XKB name ("Return").
  void Type(const std::string& text);
  void Key(const std::string& name);
  // Ends the lock of the client that holds it with `finished`, as a compositor that has had the
  // session unlocked in a way of its own: the session is unlocked.
  void EndLock();
  // An output that comes (the next index), or goes, while the stand-in runs.
  void AddOutput(const OutputSpec& output);
  void RemoveOutput(int output);
  // Ends the stand-in at once, as a compositor that crashes.
  void Kill();

 private:
  void Post(std::function<void(ServerState&)> task);

  test_support::TempDir runtime_;
  std::unique_ptr<ServerState> state_;
  std::thread thread_;
  int wake_ = -1;  // eventfd that wakes the server's loop for a posted task
  std::mutex mutex_;
  std::vector<std::function<void(ServerState&)>> tasks_;
  bool killed_ = false;
};

}  // namespace sessionlocktest
