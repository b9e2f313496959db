// LoadString: the string table is stored in RT_STRING blocks of 16 strings; block n + 1 holds
// the strings 16 n to 16 n + 15, each a WORD length and that many UTF-16 characters.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/code_page_1252.h"
#include "kernel/program_resources.h"
#include "kernel/resources.h"
#include "windows.h"

namespace {

// The text of string `id` in Windows ANSI; nothing when the program has none of that number (an
// empty string in a block counts as none, as in Windows).
std::optional<std::string> ProgramString(UINT id) {
  using namespace platform::kernel;
  const auto blockId = static_cast<std::uint16_t>(id / 16 + 1);
  ResourceReader block(FindProgramResource(static_cast<std::uint16_t>(ResourceType::String),
                                           ResourceId::Number(blockId)));
  for (UINT i = 0; i < id % 16; ++i) block.Skip(std::size_t{block.Word()} * 2);
  const std::uint16_t length = block.Word();
  std::vector<std::uint16_t> units;
  units.reserve(length);
  for (std::uint16_t i = 0; i < length; ++i) units.push_back(block.Word());
  if (!block.ok() || length == 0) return std::nullopt;
  return platform::cp1252::FromUtf16(units);
}

}  // namespace

// The instance handle is not looked at: the program has only its own resources (which NULL also
// means).
int LoadString(HINSTANCE /*hInstance*/, UINT idResource, LPSTR lpszBuffer, int cbBuffer) {
  if (!lpszBuffer || cbBuffer <= 0) return 0;
  try {
    const std::optional<std::string> text = ProgramString(idResource);
    const std::size_t n = text ? std::min(text->size(), static_cast<std::size_t>(cbBuffer - 1)) : 0;
    if (n) text->copy(lpszBuffer, n);
    lpszBuffer[n] = '\0';
    return static_cast<int>(n);
  } catch (...) {  // out of memory
    lpszBuffer[0] = '\0';
    return 0;
  }
}
