/*
 * Reads whole files with checks of type and size, and replaces them through a temporary file and a
 * rename. A writer is to resolve its target first, because a rename onto a symbolic link would
 * replace the link itself, and then to hold the lock across clearing leftovers, reading and
 * replacing, so that its new text builds on the latest one. FileContents carries the old mode and
 * owner, which a caller can hand to the replacement, since that is a new file. Failures come back
 * as states, empty strings or false.
 */
#include "kernel/profile_storage.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace platform::kernel {
namespace {

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Closes now and tells whether the close went well (it may report a failed write).
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return close(fd) == 0;
  }

 private:
  int fd_;
};

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The temporary file of a write: "." + the file's name + ".quarbel-write-" + mkstemp's six
// letters and digits. No other program makes files of such a name.
std::string TemporaryPrefix(const std::string& path) {
  return std::string(".").append(BaseNameOf(path)).append(".quarbel-write-");
}
constexpr std::size_t kTemporarySuffix = 6;

// Matches the exact length as well as the prefix, so that a longer name sharing the prefix is not
// taken for a leftover. The cast is needed because isalnum is undefined for negative char values.
bool IsTemporaryName(std::string_view name, std::string_view prefix) {
  if (name.size() != prefix.size() + kTemporarySuffix || !name.starts_with(prefix)) return false;
  for (const char c : name.substr(prefix.size())) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// write may take fewer bytes than asked, so the rest is offered again; a result of 0 counts as
// failure, or the loop could spin for ever.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::string TooLarge() {
  return "larger than " + std::to_string(kMaxProfileFileSize >> 20) + " MB";
}

}  // namespace

FileContents ReadFileContents(const std::string& path) {
  FileContents contents;
  // Assume failure, so that each early return below reports Unreadable unless it sets Missing
  // itself.
  contents.state = FileContents::State::Unreadable;
  // O_NONBLOCK: a FIFO put in the file's place must not hang the reader.
  Fd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.get() < 0) {
    if (errno == ENOENT || errno == ENOTDIR) {
      contents.state = FileContents::State::Missing;
    } else {
      contents.error = std::strerror(errno);
    }
    return contents;
  }
  struct stat st {};
  // The checks use the open descriptor, not the path, so they hold for the very file that is read
  // even if another is renamed over it meanwhile.
  if (fstat(fd.get(), &st) != 0) {
    contents.error = std::strerror(errno);
    return contents;
  }
  if (!S_ISREG(st.st_mode)) {
    contents.error = "not a regular file";
    return contents;
  }
  if (static_cast<unsigned long long>(st.st_size) > kMaxProfileFileSize) {
    contents.error = TooLarge();
    return contents;
  }
  contents.mode = st.st_mode & 07777;
  contents.owner = st.st_uid;
  contents.group = st.st_gid;
  try {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    std::vector<char> chunk(1 << 16);
    for (;;) {
      const ssize_t n = read(fd.get(), chunk.data(), chunk.size());
      if (n < 0) {
        if (errno == EINTR) continue;
        contents.error = std::strerror(errno);
        return contents;
      }
      if (n == 0) break;
      bytes.append(chunk.data(), static_cast<std::size_t>(n));
      if (bytes.size() > kMaxProfileFileSize) {  // grew while being read
        contents.error = TooLarge();
        return contents;
      }
    }
    contents.bytes = std::move(bytes);
  } catch (const std::bad_alloc&) {
    contents.error = std::strerror(ENOMEM);
    return contents;
  }
  contents.state = FileContents::State::Read;
  return contents;
}

std::string WriteTarget(const std::string& path) {
  std::string target = path;
  struct stat st {};
  if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) == nullptr) return std::string();
    target = resolved;
  }
  // A missing path passes through unchanged, as stat gives ENOENT and a write may create it; a
  // dangling link has already stopped at realpath.
  if (stat(target.c_str(), &st) != 0) return errno == ENOENT ? target : std::string();
  return S_ISREG(st.st_mode) ? target : std::string();
}

FileWriteLock::FileWriteLock(const std::string& path) {
  const std::string lockPath = path + ".lock";
  fd_ = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600);
  if (fd_ < 0) return;
  // Blocks until the current holder lets go; a signal interrupting the wait only restarts it.
  while (flock(fd_, LOCK_EX) != 0) {
    if (errno != EINTR) {
      close(fd_);
      fd_ = -1;
      return;
    }
  }
}

FileWriteLock::~FileWriteLock() {
  if (fd_ >= 0) close(fd_);  // closing releases the lock
}

// A rename asks for write permission on the directory, not on the file replaced, so a read-only
// file could otherwise be replaced.
bool MayWrite(const std::string& path) {
  return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

void RemoveLeftoverTemporaryFiles(const std::string& path) {
  const std::string directory = DirectoryOf(path);
  const std::string prefix = TemporaryPrefix(path);
  DIR* dir = opendir(directory.c_str());
  if (!dir) return;
  // Names are collected first and unlinked after closedir, because changing a directory during
  // readdir leaves open which entries still show up.
  std::vector<std::string> leftovers;
  while (const dirent* entry = readdir(dir)) {
    if (IsTemporaryName(entry->d_name, prefix)) leftovers.emplace_back(entry->d_name);
  }
  closedir(dir);
  for (const std::string& name : leftovers) {
    const std::string leftover = directory + "/" + name;
    struct stat st {};
    if (lstat(leftover.c_str(), &st) == 0 && S_ISREG(st.st_mode)) unlink(leftover.c_str());
  }
}

bool ReplaceFileContents(const std::string& path, std::string_view bytes, mode_t mode, uid_t owner,
                         gid_t group) {
  const std::string directory = DirectoryOf(path);
  std::string temporary = directory + "/" + TemporaryPrefix(path) + "XXXXXX";
  Fd fd(mkostemp(temporary.data(), O_CLOEXEC));
  if (fd.get() < 0) return false;

  bool ok = WriteAll(fd.get(), bytes) && fchmod(fd.get(), mode) == 0;
  if (ok) {
    // Keeps the file's owner where this process may (as root); otherwise it is ours anyway.
    if (fchown(fd.get(), owner, group) != 0) {
      // Not an error: an ordinary user cannot give a file away, and owns the file already.
    }
    // The data must be on disk before the rename, or a crash could leave the new name on an empty
    // or partial file.
    ok = fsync(fd.get()) == 0;
  }
  // Close comes first in the expression so that the descriptor is closed even when an earlier step
  // failed.
  ok = fd.Close() && ok;
  ok = ok && rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) {
    unlink(temporary.c_str());
    return false;
  }
  Fd dir(open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) fsync(dir.get());  // makes the rename itself durable
  return true;
}

}  // namespace platform::kernel
