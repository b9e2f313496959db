// The command lines with which Windows starts a screen saver, beside those that the saver reads
// itself: "/c:HWND" (its settings, owned by that window), "/p HWND" (a preview inside that
// window) and "/a HWND" (change the password, with that window as the owner).
#pragma once

#include <cstdint>
#include <string>

namespace win16 {

struct CommandLine {
  enum class Kind {
    kSaver,           // the line goes to the saver as it stands
    kConfigure,       // the settings, owned by `window`
    kPreview,         // the walk inside `window`
    kChangePassword,  // the change-password dialog, owned by `window`
    kBad,             // a line that names a window but gives none; `problem` says why
  };
  Kind kind = Kind::kSaver;
  std::string saverLine;      // for kSaver and kConfigure: what the saver's WinMain gets
  std::uintptr_t window = 0;  // for kConfigure, kPreview and kChangePassword
  std::string problem;        // for kBad
};

// Reads the command line that Windows passes after the program's name. A switch is a '/' or a
// '-' and a letter in either case; its window follows after a ':' or blanks, as a decimal number.
CommandLine ParseCommandLine(const std::string& line);

}  // namespace win16
