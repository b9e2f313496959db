/*
 * Finds the Windows directory from the environment, creates it on request and resolves file names
 * against it. No result is kept: WindowsPath and CreateWindowsDirectory both go through
 * WindowsDirectory, so a changed environment takes effect at the next call.
 */
#include "kernel/windows_directory.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace platform::kernel {
namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

std::string HomeDirectory() {
  std::string home = Environment("HOME");
  if (!home.empty()) return home;
  std::vector<char> buf(16384);
  passwd pw{};
  passwd* result = nullptr;
  // A user without an entry gives 0 with a null result, hence both tests. pw_dir points into buf
  // and is copied while buf lives.
  if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &result) == 0 && result && result->pw_dir) {
    home = result->pw_dir;
  }
  return home.empty() ? std::string(".") : home;
}

bool IsDirectory(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string WindowsDirectory() {
  std::string windir = Environment("QUARBEL_WINDIR");
  if (!windir.empty()) return windir;
  std::string config = Environment("XDG_CONFIG_HOME");
  if (config.empty() || config[0] != '/') config = HomeDirectory() + "/.config";
  return config + "/quarbel";
}

bool CreateDirectories(const std::string& path, unsigned mode) {
  if (path.empty()) return false;
  if (IsDirectory(path)) return true;
  // Every prefix that ends before a '/', then the whole path.
  for (std::size_t i = 1; i <= path.size(); ++i) {
    if (i < path.size() && path[i] != '/') continue;
    const std::string prefix = path.substr(0, i);
    // Skips the prefix that a doubled or trailing slash yields: "a//b" makes "a", passes over "a/"
    // and ends with "a//b".
    if (prefix.back() == '/') continue;
    // EEXIST is also what a plain file of that name gives, so the final IsDirectory decides.
    if (mkdir(prefix.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST) return false;
  }
  return IsDirectory(path);
}

bool CreateWindowsDirectory() { return CreateDirectories(WindowsDirectory(), 0700); }

bool IsBareFileName(std::string_view name) { return name.find('/') == std::string_view::npos; }

std::string WindowsPath(std::string_view name) {
  if (!IsBareFileName(name)) return std::string(name);
  std::string dir = WindowsDirectory();
  if (dir.empty() || dir.back() != '/') dir.push_back('/');
  return dir + std::string(name);
}

}  // namespace platform::kernel
