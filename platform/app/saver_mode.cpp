#include "app/saver_mode.h"

#include <cstdint>
#include <optional>

#include "kernel/module_definition.h"
#include "kernel/profile_read.h"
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
  const std::optional<std::uint16_t> flag =
      kernel::ReadProfileInt(kSettingsFile, section, "PWProtected", 0);
  return !flag || *flag != 0;
}

}  // namespace platform::app
