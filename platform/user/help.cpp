// WinHelp: a request names a help file and what to show of it.
#include "user/help.h"

#include <filesystem>
#include <string>
#include <variant>

#include "kernel/windows_directory.h"

namespace {

using platform::user::HelpFile;
using platform::user::HelpTopic;

// What a request's file name leads to: the file read, or why there is none (the text that the
// help engine tells the user).
struct FileProblem {
  std::string text;
};

std::variant<HelpFile, FileProblem> OpenHelpFile(std::string_view name) {
  const std::vector<std::string> candidates = platform::user::HelpFileCandidates(name);
  for (const std::string& path : candidates) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) continue;
    if (std::optional<HelpFile> file = platform::user::ReadHelpFile(path)) return *file;
    return FileProblem{"Cannot read the Help file " + path +
                       ".\n\nCheck that it is a Help file that you may read, and then try again."};
  }
  if (!platform::kernel::IsBareFileName(name)) {
    return FileProblem{"Cannot find the Help file " + std::string(name) +
                       ".\n\nCheck the file name, and then try again."};
  }
  return FileProblem{"Cannot find the Help file " + std::string(name) + ".\n\nCopy it to " +
                     candidates.front() + ", and then try again."};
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
  std::variant<HelpFile, FileProblem> opened = OpenHelpFile(lpszHelpFile);
  if (const FileProblem* problem = std::get_if<FileProblem>(&opened)) {
    MessageBox(hwnd, problem->text.c_str(), "Help", MB_OK | MB_ICONEXCLAMATION);
    return TRUE;
  }
  HelpFile& file = std::get<HelpFile>(opened);
  const HelpTopic* topic = fuCommand == HELP_INDEX ? file.Contents() : file.Find(dwData);
  if (topic == nullptr) return FALSE;
  const std::uint32_t context = topic->context;
  return platform::user::ShowHelpTopic(std::move(file), context) ? TRUE : FALSE;
}
