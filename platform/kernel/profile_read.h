// How the profile functions read a profile file, and what keeps a read that failed from passing
// for a file that says nothing.
//
// A read finds the file's text (an absent file, or no file name, is an empty text) or fails: the
// file is there but its content cannot be had (profile_storage.h's Unreadable: no permission, no
// regular file, too large, no descriptor or no memory left, an I/O error). The profile functions
// give their defaults in both cases, as Windows' do, unless a ProfileSnapshot of the file is held.
//
// A saver whose password gate reads the protection flag anew at every close request must never
// take a failed read for "protection off": under a descriptor limit the read fails, the flag
// reads as 0, and one key would end a locked saver. So the program takes a ProfileSnapshot of its
// settings file before it locks, while the file can still be read, and holds it for the rest of
// the run. While it is held:
// - a read of that file that succeeds renews the snapshot with what it found (an absent file
//   leaves it empty), so that the snapshot is the file as it was last read;
// - a read that fails answers from the snapshot instead, so that a failing read gives the value
//   that the file last had;
// - answering from it takes no descriptor and allocates no memory.
// Writes do not look at it: a write that cannot read the file fails, as it did. A snapshot
// answers in the process that holds it and in the processes forked from it while it is held.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kernel/profile_file.h"

namespace platform::kernel {

class ProfileSnapshot {
 public:
  // Reads the file now: `fileName` as the profile functions take it, a bare name meaning the
  // Windows directory as it is now. Null, with `error` saying why, when the file is there but
  // cannot be read; an absent file gives an empty snapshot.
  static std::unique_ptr<ProfileSnapshot> Take(std::string_view fileName, std::string& error);
  ~ProfileSnapshot();
  ProfileSnapshot(const ProfileSnapshot&) = delete;
  ProfileSnapshot& operator=(const ProfileSnapshot&) = delete;

 private:
  friend class ProfileRead;
  ProfileSnapshot(std::string fileName, std::string path, ProfileText text);

  std::string fileName_;  // as it was given, for a read that cannot even resolve its path
  std::string path_;
  ProfileText text_;
  ProfileSnapshot* next_ = nullptr;  // the snapshots held, most recent first
};

// A read of a profile file: the text that the profile functions go by.
class ProfileRead {
 public:
  explicit ProfileRead(std::string_view fileName);

  // True when the file could not be read and no snapshot answered for it; Text() is then empty.
  bool Failed() const { return failed_; }
  const ProfileText& Text() const { return held_ != nullptr ? *held_ : fresh_; }

 private:
  ProfileText fresh_;
  const ProfileText* held_ = nullptr;  // a snapshot's text, renewed or answering
  bool failed_ = false;
};

// GetPrivateProfileInt's reading, with a failed read told apart: nothing when the file could not
// be read and no snapshot answered for it; else the key's value as ParseProfileInt reads it, or
// `fallback` when the section, the key or its value is missing or empty.
std::optional<std::uint16_t> ReadProfileInt(std::string_view fileName, std::string_view section,
                                            std::string_view key, std::uint16_t fallback);

}  // namespace platform::kernel
