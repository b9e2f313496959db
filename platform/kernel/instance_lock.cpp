#include "kernel/instance_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

#include "kernel/windows_directory.h"

namespace platform::kernel {
namespace {

// The byte of the lock file that instances of a mode lock.
off_t ByteOf(InstanceMode mode) { return mode == InstanceMode::Saver ? 0 : 1; }

// Open file description locks: they belong to the open file, so that two InstanceLocks of one
// process exclude each other as two processes do, and go when it is closed.
struct flock ByteLock(InstanceMode mode) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = ByteOf(mode);
  lock.l_len = 1;
  return lock;
}

// Takes the byte of `mode`; false when another holds it.
bool Take(int fd, InstanceMode mode) {
  struct flock lock = ByteLock(mode);
  int result;
  do {
    result = fcntl(fd, F_OFD_SETLK, &lock);
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

// Whether another holds the byte of `mode`, without taking it.
bool HeldByAnother(int fd, InstanceMode mode) {
  struct flock lock = ByteLock(mode);
  return fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

}  // namespace

InstanceLock::InstanceLock(InstanceMode mode) {
  if (!CreateWindowsDirectory()) return;
  const std::string path = WindowsPath("quarbel.lock");
  fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600);
  if (fd_ < 0) return;
  const bool taken = Take(fd_, mode);
  anotherRunning_ =
      !taken || (mode == InstanceMode::Configuration && HeldByAnother(fd_, InstanceMode::Saver));
  if (!taken) {
    close(fd_);
    fd_ = -1;
  }
}

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) close(fd_);
}

InstanceLock::InstanceLock(InstanceLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), anotherRunning_(other.anotherRunning_) {}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    anotherRunning_ = other.anotherRunning_;
  }
  return *this;
}

}  // namespace platform::kernel
