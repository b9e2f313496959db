/*
 * Puts a span of bytes on disk with plain POSIX calls and turns the errno of a failure into one
 * line of text. WriteFile truncates the target and fills it in place, while ReplaceFile fills and
 * syncs a temporary beside it and renames that over the target. CanWriteFile makes and removes
 * such a temporary too, so it tests the folder and leaves the target alone.
 */
#include "app/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace platform::app {
namespace {

std::string Reason(const std::string& what, int error) {
  return "cannot write " + what + ": " + std::strerror(error);
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    // A signal that came before any byte was taken means another try. A short write goes on with
    // the rest: 4 bytes taken of 10 leave 6.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return true;
}

// Writes, syncs when asked, and closes; the errno of the first step that failed, else 0.
int WriteAndClose(int fd, std::span<const std::uint8_t> bytes, bool sync) {
  // Cleared so that a write returning 0, which sets no errno, ends as EIO below and not as some
  // older error.
  errno = 0;
  bool ok = WriteAll(fd, bytes) && (!sync || fsync(fd) == 0);
  int error = ok ? 0 : (errno != 0 ? errno : EIO);
  if (close(fd) != 0 && error == 0) error = errno;
  return error;
}

// Makes a new file beside `path` that no other program uses: ".NAME.quarbel-write-PID-N", with
// the permissions that a new file gets. Its descriptor and name, or -1 with errno set.
int MakeTemporary(const std::string& path, std::string& name) {
  const std::filesystem::path target(path);
  // "a/b.png" gives "a/.b.png" and a bare "b.png" gives ".b.png", each followed by the suffix.
  const std::string prefix = (target.parent_path() / ".").string() + target.filename().string() +
                             ".quarbel-write-" + std::to_string(getpid()) + "-";
  for (int n = 0; n < 100; ++n) {
    name = prefix + std::to_string(n);
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    // Just a taken name moves on to the next number; after 100 of them errno is still EEXIST for
    // the caller.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

bool WriteFile(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) {
    error = Reason(path, errno);
    return false;
  }
  const int failed = WriteAndClose(fd, bytes, false);
  if (failed == 0) return true;
  unlink(path.c_str());
  error = Reason(path, failed);
  return false;
}

bool ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error) {
  std::string temporary;
  const int fd = MakeTemporary(path, temporary);
  if (fd < 0) {
    error = Reason(path, errno);
    return false;
  }
  int failed = WriteAndClose(fd, bytes, true);
  if (failed == 0 && rename(temporary.c_str(), path.c_str()) != 0) failed = errno;
  if (failed == 0) return true;
  unlink(temporary.c_str());
  error = Reason(path, failed);
  return false;
}

bool CanWriteFile(const std::string& path, std::string& error) {
  std::string probe;
  const int fd = MakeTemporary(path, probe);
  if (fd < 0) {
    error = Reason(path, errno);
    return false;
  }
  close(fd);
  unlink(probe.c_str());
  return true;
}

}  // namespace platform::app
