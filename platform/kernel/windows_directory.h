// The Windows directory: where "control.ini" and the instance lock live. One Windows directory
// is one "Windows"; tests give each run its own through QUARBEL_WINDIR.
#pragma once

#include <string>
#include <string_view>

namespace platform::kernel {

// $QUARBEL_WINDIR when set and not empty, else ${XDG_CONFIG_HOME:-$HOME/.config}/quarbel (an
// XDG_CONFIG_HOME that is not an absolute path is ignored, as the XDG rules say; without HOME
// the password database's home directory serves). Looked up anew at every call, so that a test
// may change the environment; never created here.
std::string WindowsDirectory();

// Creates the Windows directory, with its missing parents, each with mode 0700. True when it is
// a directory afterwards.
bool CreateWindowsDirectory();

// A profile or other file name as Windows resolves it: a bare name (without '/') lies in the
// Windows directory, a path is used as it is.
bool IsBareFileName(std::string_view name);
std::string WindowsPath(std::string_view name);

// Creates a directory and its missing parents with the given mode; true when it is a directory
// afterwards.
bool CreateDirectories(const std::string& path, unsigned mode);

}  // namespace platform::kernel
