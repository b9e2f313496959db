// The program's own resources: the .res image embedded as "quarbel.res", parsed once.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "kernel/res_file.h"
#include "windows.h"

namespace platform::kernel {

const std::vector<ResourceEntry>& ProgramResources();

// A resource name as the Windows functions take it: MAKEINTRESOURCE(n), "#n" for the number n,
// or a text.
ResourceId ResourceName(LPCSTR name);
ResourceId ResourceName(std::string_view name);

// The data of the first resource of that type and name (in any language); empty when missing.
std::span<const std::uint8_t> FindProgramResource(std::uint16_t type, const ResourceId& name);

}  // namespace platform::kernel
