/*
 * Answers reads of profile files and keeps the last good text of a file at hand for reads that
 * fail. Taking a snapshot links it into a list global to the process, and its destructor unlinks
 * it. A read of a named file tries the disk first, then looks in that list: a good read moves its
 * text into the matching snapshot, a failed one borrows the snapshot's text. The list has no
 * locking, so takes, reads and destructions must not overlap across threads.
 */
#include "kernel/profile_read.h"

#include <new>
#include <utility>

#include "kernel/profile_storage.h"
#include "kernel/windows_directory.h"

namespace platform::kernel {
namespace {

// The snapshots held, linked through their next_ so that holding one allocates nothing more.
ProfileSnapshot* g_held = nullptr;

}  // namespace

std::unique_ptr<ProfileSnapshot> ProfileSnapshot::Take(std::string_view fileName,
                                                       std::string& error) {
  try {
    std::string path = WindowsPath(fileName);
    FileContents contents = ReadFileContents(path);
    if (contents.state == FileContents::State::Unreadable) {
      error = std::string(fileName).append(": ").append(contents.error);
      return nullptr;
    }
    return std::unique_ptr<ProfileSnapshot>(new ProfileSnapshot(
        std::string(fileName), std::move(path), ProfileText(std::move(contents.bytes))));
  } catch (const std::bad_alloc&) {
    error = "out of memory";
    return nullptr;
  }
}

ProfileSnapshot::ProfileSnapshot(std::string fileName, std::string path, ProfileText text)
    : fileName_(std::move(fileName)),
      path_(std::move(path)),
      text_(std::move(text)),
      next_(g_held) {
  g_held = this;
}

// Walks the links rather than the snapshots, so the head and a middle entry are unlinked alike and
// snapshots may go in any order.
ProfileSnapshot::~ProfileSnapshot() {
  for (ProfileSnapshot** at = &g_held; *at != nullptr; at = &(*at)->next_) {
    if (*at == this) {
      *at = next_;
      return;
    }
  }
}

ProfileRead::ProfileRead(std::string_view fileName) {
  if (fileName.empty()) return;
  std::optional<std::string> path;
  FileContents contents;
  try {
    path = WindowsPath(fileName);
    contents = ReadFileContents(*path);
  } catch (const std::bad_alloc&) {
    // Contents start out as Missing; without this line a failed allocation would pass for an
    // absent file and empty the snapshot below.
    contents.state = FileContents::State::Unreadable;
  }

  ProfileSnapshot* snapshot = g_held;
  while (snapshot != nullptr &&
         (path ? snapshot->path_ != *path : snapshot->fileName_ != fileName)) {
    snapshot = snapshot->next_;
  }
  switch (contents.state) {
    case FileContents::State::Read:
      fresh_ = ProfileText(std::move(contents.bytes));
      break;
    case FileContents::State::Missing:
      break;
    case FileContents::State::Unreadable:
      if (snapshot != nullptr) {
        held_ = &snapshot->text_;
      } else {
        failed_ = true;
      }
      return;
  }
  // Reached for Read and Missing alone; for Missing, fresh_ is still empty. held_ points into the
  // snapshot, which must therefore outlive this read.
  if (snapshot != nullptr) {
    snapshot->text_ = std::move(fresh_);
    held_ = &snapshot->text_;
  }
}

std::optional<std::uint16_t> ReadProfileInt(std::string_view fileName, std::string_view section,
                                            std::string_view key, std::uint16_t fallback) {
  const ProfileRead read(fileName);
  if (read.Failed()) return std::nullopt;
  const std::optional<std::string_view> value = read.Text().Value(section, key);
  // An empty value, like a missing one, gives the default.
  if (!value || value->empty()) return fallback;
  return ParseProfileInt(*value);
}

}  // namespace platform::kernel
