// How profile files are read and replaced on disk, so that no reader ever sees a half-written
// file and no two writers lose each other's changes.
//
// A writer takes an exclusive flock on a lock file beside the profile file, named after it with
// ".lock" added ("control.ini.lock"), which stays in place. (The profile file itself cannot carry
// the lock: each write puts a new file in its place.) A write of anything but a regular file is
// refused before the lock is taken. Holding the lock, it reads the file, makes its change, writes
// the whole new text into a temporary file in the same directory, flushes it to disk with fsync,
// and renames it over the old one; readers need no lock, since they see either the old file or
// the new one. A writer that dies leaves at most a temporary file, which the next writer removes.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::kernel {

// Files larger than this are not read (their reads give the defaults and writes fail, so that
// nothing is lost); a profile file of Windows 3.1 held at most 64 KB.
constexpr std::size_t kMaxProfileFileSize = std::size_t{256} << 20;

struct FileContents {
  enum class State { Read, Missing, Unreadable };
  State state = State::Missing;
  std::string bytes;
  mode_t mode = 0;  // the permission bits of a file that was read
  uid_t owner = 0;
  gid_t group = 0;
  std::string error;  // why an Unreadable file could not be read
};

// Reads a whole regular file. Missing when nothing is there (no such file, or a part of the path
// that is no directory). Unreadable for everything else that keeps the file's content from being
// read, which never counts as its absence: no read permission, a directory or other non-regular
// file, a file too large, no descriptor (EMFILE, ENFILE) or memory left, an I/O error.
FileContents ReadFileContents(const std::string& path);

// The file that a write of `path` replaces: `path` itself, or the file that a symbolic link
// there points to (so that the link survives). Empty when there is none that a write may
// replace: the link leads nowhere, or what is there is no regular file (a directory, a device,
// a FIFO...), beside which no lock file must be made.
std::string WriteTarget(const std::string& path);

// An exclusive flock on `path` + ".lock", created with mode 0600 if missing, held until
// destruction.
class FileWriteLock {
 public:
  explicit FileWriteLock(const std::string& path);
  ~FileWriteLock();
  FileWriteLock(const FileWriteLock&) = delete;
  FileWriteLock& operator=(const FileWriteLock&) = delete;

  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Whether this process may change an existing file (effective ids, as the kernel decides).
bool MayWrite(const std::string& path);

// Removes the temporary files (".control.ini.quarbel-write-XXXXXX", a name that only these
// writes use) that writers which died halfway left beside `path`; nothing else. Only to be
// called holding the FileWriteLock, when no writer can be making one.
void RemoveLeftoverTemporaryFiles(const std::string& path);

// Puts `bytes` in the place of `path` atomically with the given permission bits (and owner, as
// far as this process may give it): temporary file, fsync, rename, fsync of the directory. On
// failure the old file is untouched, the temporary file removed, and the result false.
bool ReplaceFileContents(const std::string& path, std::string_view bytes, mode_t mode, uid_t owner,
                         gid_t group);

}  // namespace platform::kernel
