#include "app/saver_mode.h"

#include "kernel/module_definition.h"
#include "windows.h"

namespace platform::app {

bool SaverCommandLine(const std::string& commandLine) {
  for (const char* text : {"/s", "-s", "s"}) {
    if (lstrcmpi(commandLine.c_str(), text) == 0) return true;
  }
  return false;
}

bool PasswordProtected() {
  constexpr std::string_view kPrefix = "SCRNSAVE :";
  std::string name = kernel::ProgramModuleDefinition().description;
  if (name.starts_with(kPrefix)) name.erase(0, kPrefix.size());
  while (!name.empty() && name.back() == ' ') name.pop_back();
  const std::string section = "ScreenSaver." + name;
  return GetPrivateProfileInt(section.c_str(), "PWProtected", 0, "control.ini") != 0;
}

}  // namespace platform::app
