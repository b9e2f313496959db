// The module definition file (resources/quarbel.def, embedded as "quarbel.def"): the module's
// name, description, heap and stack sizes and exported procedures, for --version and the tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::kernel {

struct ModuleDefinition {
  struct Export {
    std::string name;
    int ordinal = 0;  // 0 when the file gives none
  };

  std::string name;
  std::string description;
  int heapSize = 0;
  int stackSize = 0;
  std::vector<Export> exports;
};

// Reads the statements NAME, DESCRIPTION (in single or double quotes), HEAPSIZE, STACKSIZE and
// EXPORTS ("name [= internal] [@ordinal] [RESIDENTNAME] [NODATA]" lines up to the next
// statement). Keywords are taken without regard to case, ';' starts a comment, other statements
// (EXETYPE, CODE, DATA, ...) are skipped. What is missing or malformed stays empty or 0.
ModuleDefinition ParseModuleDefinition(std::string_view text);

// The program's own module definition, parsed once.
const ModuleDefinition& ProgramModuleDefinition();

}  // namespace platform::kernel
