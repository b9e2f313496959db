// KERNEL's private profile functions on the files of profile_file.h, stored as profile_storage.h
// says and read as profile_read.h says. A bare file name means the Windows directory
// (windows_directory.h), which a write creates when it is missing; a NULL file name means
// "win.ini" there, as in Windows. Nothing here throws or crashes: a file that cannot be read reads
// as missing, unless a snapshot of it is held, and a write that cannot be done completely returns
// FALSE and leaves the old file whole.
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/profile_file.h"
#include "kernel/profile_read.h"
#include "kernel/profile_storage.h"
#include "kernel/windows_directory.h"
#include "windows.h"

using platform::kernel::FileContents;
using platform::kernel::ProfileRead;
using platform::kernel::ProfileText;

namespace {

LPCSTR FileName(LPCSTR lpszFilename) { return lpszFilename ? lpszFilename : "win.ini"; }

// Copies at most size - 1 characters and a zero; returns the number of characters copied.
int CopyText(std::string_view text, LPSTR buffer, int size) {
  const std::size_t n = text.size() < static_cast<std::size_t>(size - 1)
                            ? text.size()
                            : static_cast<std::size_t>(size - 1);
  text.copy(buffer, n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

// Copies names as a list: each zero-terminated, and one more zero after the last. When they do
// not all fit, the list is cut short and ends with two zeros at the buffer's end, and the result
// is size - 2, as in Windows; otherwise it is the number of characters before the final zero.
int CopyList(const std::vector<std::string>& names, LPSTR buffer, int size) {
  if (size < 2) {
    buffer[0] = '\0';
    return 0;
  }
  const std::size_t room = static_cast<std::size_t>(size) - 1;  // the final zero's place kept
  std::size_t at = 0;
  for (const std::string& name : names) {
    if (at + name.size() + 1 > room) {
      // What fits of this name before the two closing zeros.
      const std::size_t n = room - 1 > at ? room - 1 - at : 0;
      name.copy(buffer + at, n);
      buffer[size - 2] = '\0';
      buffer[size - 1] = '\0';
      return size - 2;
    }
    name.copy(buffer + at, name.size());
    at += name.size();
    buffer[at++] = '\0';
  }
  if (at == 0) buffer[at++] = '\0';  // an empty list is two zeros
  buffer[at] = '\0';
  return names.empty() ? 0 : static_cast<int>(at);
}

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0 || errno != ENOENT; }

}  // namespace

UINT GetPrivateProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault, LPCSTR lpszFilename) {
  const UINT fallback = static_cast<UINT>(nDefault);
  if (!lpszSection || !lpszEntry) return fallback;
  return platform::kernel::ReadProfileInt(FileName(lpszFilename), lpszSection, lpszEntry, fallback)
      .value_or(fallback);
}

int GetPrivateProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault,
                            LPSTR lpszReturnBuffer, int cbReturnBuffer, LPCSTR lpszFilename) {
  if (!lpszReturnBuffer || cbReturnBuffer <= 0) return 0;
  const std::string_view fallback = lpszDefault ? lpszDefault : "";
  try {
    const ProfileRead read(FileName(lpszFilename));
    const ProfileText& profile = read.Text();
    if (!lpszSection) return CopyList(profile.SectionNames(), lpszReturnBuffer, cbReturnBuffer);
    if (!lpszEntry) {
      const std::vector<std::string> keys = profile.KeyNames(lpszSection);
      if (keys.empty()) return CopyText(fallback, lpszReturnBuffer, cbReturnBuffer);
      return CopyList(keys, lpszReturnBuffer, cbReturnBuffer);
    }
    const std::optional<std::string_view> value = profile.Value(lpszSection, lpszEntry);
    return CopyText(value.value_or(fallback), lpszReturnBuffer, cbReturnBuffer);
  } catch (...) {  // out of memory
    return CopyText(fallback, lpszReturnBuffer, cbReturnBuffer);
  }
}

BOOL WritePrivateProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszString,
                               LPCSTR lpszFilename) {
  namespace k = platform::kernel;
  // All three NULL asks Windows to write its cache out; there is no cache here.
  if (!lpszSection) return (!lpszEntry && !lpszString) ? TRUE : FALSE;
  const LPCSTR name = FileName(lpszFilename);
  if (!*name) return FALSE;
  const bool deleting = !lpszEntry || !lpszString;
  try {
    const std::string path = k::WindowsPath(name);
    if (deleting && !Exists(path)) return TRUE;  // nothing to delete: no file, no directory made
    if (k::IsBareFileName(name) && !k::CreateWindowsDirectory()) return FALSE;
    const std::string target = k::WriteTarget(path);
    if (target.empty()) return FALSE;

    const k::FileWriteLock lock(target);
    if (!lock.Held()) return FALSE;
    k::RemoveLeftoverTemporaryFiles(target);
    FileContents contents = k::ReadFileContents(target);
    if (contents.state == FileContents::State::Unreadable) return FALSE;  // would lose it
    const bool exists = contents.state == FileContents::State::Read;
    if (exists && !k::MayWrite(target)) return FALSE;  // a read-only file stays as it is

    ProfileText profile(std::move(contents.bytes));
    ProfileText::Edit edit;
    if (!lpszEntry) {
      edit = profile.DeleteSection(lpszSection);
    } else if (!lpszString) {
      edit = profile.DeleteKey(lpszSection, lpszEntry);
    } else {
      edit = profile.SetValue(lpszSection, lpszEntry, lpszString);
    }
    if (edit == ProfileText::Edit::Invalid) return FALSE;
    if (edit == ProfileText::Edit::Unchanged) return TRUE;
    // A new file may hold the scrambled password: its owner alone may read it.
    const mode_t mode = exists ? contents.mode : 0600;
    const uid_t owner = exists ? contents.owner : static_cast<uid_t>(-1);
    const gid_t group = exists ? contents.group : static_cast<gid_t>(-1);
    return k::ReplaceFileContents(target, profile.Bytes(), mode, owner, group) ? TRUE : FALSE;
  } catch (...) {  // out of memory: nothing has been written
    return FALSE;
  }
}
