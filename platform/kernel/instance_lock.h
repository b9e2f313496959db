// Running instances per Windows directory: the start-up code holds an InstanceLock for the
// program's lifetime and passes a non-zero hPrevInstance when another instance counts as running.
#pragma once

namespace platform::kernel {

enum class InstanceMode { Saver, Configuration };

// Takes a lock on "quarbel.lock" in the Windows directory (creating the directory, mode 0700, and
// the file, mode 0600, as needed) and keeps it until destruction: one byte of the file for saver
// instances, another for configuration instances. The locks go with the process: a crashed
// instance leaves none behind. A saver counts only another saver as a previous instance (it
// covers the screen already), while a configuration instance counts any other instance. When the
// directory cannot be made or the file not opened, no other instance counts as running, so that
// the saver still starts.
class InstanceLock {
 public:
  explicit InstanceLock(InstanceMode mode);
  ~InstanceLock();
  InstanceLock(InstanceLock&& other) noexcept;
  InstanceLock& operator=(InstanceLock&& other) noexcept;
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // True when another instance that counts (another process, or another InstanceLock of this
  // one) is running.
  bool AnotherInstanceRunning() const { return anotherRunning_; }

 private:
  int fd_ = -1;
  bool anotherRunning_ = false;
};

}  // namespace platform::kernel
