#include "app/saver_mode.h"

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
  for (const char* text : {"/s", "-s", "s"}) {
    if (lstrcmpi(commandLine.c_str(), text) == 0) return true;
  }
  return false;
}

bool PasswordProtected() {
  const std::string section = ProgramString(IDS_APPNAME);
  const std::string key = ProgramString(IDS_ISPASSWORD);
  const std::string file = ProgramString(IDS_INIFILE);
  return GetPrivateProfileInt(section.c_str(), key.c_str(), 0, file.c_str()) != 0;
}

}  // namespace platform::app
