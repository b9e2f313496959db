// One running instance per Windows directory: the start-up code holds an InstanceLock for the
// program's lifetime and passes a non-zero hPrevInstance when another instance holds it already.
#pragma once

namespace platform::kernel {

// Takes an exclusive flock on "quarbel.lock" in the Windows directory (creating the directory,
// mode 0700, and the file, mode 0600, as needed) and keeps it until destruction. The lock goes
// with the process: a crashed instance leaves no stale lock behind. When the directory cannot be
// made or the file not opened, no other instance counts as running, so that the saver still
// starts.
class InstanceLock {
 public:
  InstanceLock();
  ~InstanceLock();
  InstanceLock(InstanceLock&& other) noexcept;
  InstanceLock& operator=(InstanceLock&& other) noexcept;
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // True when another instance (another process, or another InstanceLock of this one) holds
  // the lock, so that this one did not get it.
  bool AnotherInstanceRunning() const { return anotherRunning_; }

 private:
  int fd_ = -1;
  bool anotherRunning_ = false;
};

}  // namespace platform::kernel
