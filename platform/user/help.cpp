// WinHelp: a request names a help file and what to show of it.
#include "user/help.h"

#include <filesystem>

namespace {

using platform::user::HelpFile;
using platform::user::HelpTopic;

// The first file of that name that is there; none when there is none or it cannot be read.
std::optional<HelpFile> OpenHelpFile(LPCSTR name) {
  if (name == nullptr) return std::nullopt;
  for (const std::string& path : platform::user::HelpFileCandidates(name)) {
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) return platform::user::ReadHelpFile(path);
  }
  return std::nullopt;
}

}  // namespace

BOOL WinHelp(HWND, LPCSTR lpszHelpFile, UINT fuCommand, DWORD dwData) {
  if (fuCommand == HELP_QUIT) {
    platform::user::CloseHelpWindow();
    return TRUE;
  }
  if (fuCommand != HELP_CONTEXT && fuCommand != HELP_INDEX) return FALSE;
  std::optional<HelpFile> file = OpenHelpFile(lpszHelpFile);
  if (!file) return FALSE;
  const HelpTopic* topic = fuCommand == HELP_INDEX ? file->Contents() : file->Find(dwData);
  if (topic == nullptr) return FALSE;
  const std::uint32_t context = topic->context;
  return platform::user::ShowHelpTopic(std::move(*file), context) ? TRUE : FALSE;
}
