/*
 * Answers start-up questions from the command line and the saver's own settings. The names of the
 * file, sections and keys are loaded from the string table on each call, and nothing is kept
 * between calls. The flag comes from a read that can report failure, the password text from the
 * plain profile call.
 */
#include "app/saver_mode.h"

#include <cstdint>
#include <optional>

#include "kernel/profile_read.h"
#include "qombix.h"
#include "windows.h"

namespace platform::app {
namespace {

// A string of the program's string table, as the saver loads it.
std::string ProgramString(UINT id) {
  char text[256];
  LoadString(HINSTANCE(), id, text, sizeof(text));
  return text;
}

}  // namespace

bool SaverCommandLine(const std::string& commandLine) {
  // The whole command line must match, so "/S" does but "/s 1" does not.
  for (const char* text : {"/s", "-s", "s"}) {
    if (lstrcmpi(commandLine.c_str(), text) == 0) return true;
  }
  return false;
}

std::string SettingsFile() { return ProgramString(IDS_INIFILE); }

bool PasswordProtected() {
  const std::string section = ProgramString(IDS_APPNAME);
  const std::string key = ProgramString(IDS_ISPASSWORD);
  const std::optional<std::uint16_t> flag = kernel::ReadProfileInt(SettingsFile(), section, key, 0);
  return !flag || *flag != 0;
}

std::string StoredPassword() {
  char stored[256];
  GetPrivateProfileString(ProgramString(IDS_SCREENSAVER).c_str(),
                          ProgramString(IDS_PASSWORD).c_str(), "", stored, sizeof(stored),
                          SettingsFile().c_str());
  return stored;
}

}  // namespace platform::app
