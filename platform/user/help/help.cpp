// WinHelp: a request names a help file and what to show of it.
#include "user/help/help.h"

#include <filesystem>
#include <optional>
#include <string>

#include "kernel/windows_directory.h"

namespace {

using platform::user::HelpFile;
using platform::user::HelpTopic;

// The file that a request's file name leads to; none, with `error` the text that the help engine
// tells the user, when it is missing or cannot be read.
std::optional<HelpFile> OpenHelpFile(std::string_view name, std::string& error) {
  const std::vector<std::string> candidates = platform::user::HelpFileCandidates(name);
  for (const std::string& path : candidates) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) continue;
    if (std::optional<HelpFile> file = platform::user::ReadHelpFile(path)) return file;
    error = "Cannot read the Help file " + path +
            ".\n\nCheck that it is a Help file that you may read, and then try again.";
    return std::nullopt;
  }
  if (!platform::kernel::IsBareFileName(name)) {
    error = "Cannot find the Help file " + std::string(name) +
            ".\n\nCheck the file name, and then try again.";
  } else {
    error = "Cannot find the Help file " + std::string(name) + ".\n\nCopy it to " +
            candidates.front() + ", and then try again.";
  }
  return std::nullopt;
}

}  // namespace

// A file that is missing or cannot be read is the help engine's to report: it says so, naming
// the file, and has then dealt with the request. A request that names no file, asks for what
// the file does not have or finds no room for the window is not taken.
BOOL WinHelp(HWND hwnd, LPCSTR lpszHelpFile, UINT fuCommand, DWORD dwData) {
  if (fuCommand == HELP_QUIT) {
    platform::user::CloseHelpWindow();
    return TRUE;
  }
  if (fuCommand != HELP_CONTEXT && fuCommand != HELP_INDEX) return FALSE;
  if (lpszHelpFile == nullptr || *lpszHelpFile == 0) return FALSE;
  std::string error;
  std::optional<HelpFile> file = OpenHelpFile(lpszHelpFile, error);
  if (!file) {
    MessageBox(hwnd, error.c_str(), "Help", MB_OK | MB_ICONEXCLAMATION);
    return TRUE;
  }
  const HelpTopic* topic = fuCommand == HELP_INDEX ? file->Contents() : file->Find(dwData);
  if (topic == nullptr) return FALSE;
  const std::uint32_t context = topic->context;
  return platform::user::ShowHelpTopic(std::move(*file), context) ? TRUE : FALSE;
}
