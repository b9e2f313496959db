// Look-up of the program's resources by type and name, and the choice of an icon's image.
#include "kernel/resources.h"

#include <cstdlib>

#include "base/embedded.h"
#include "kernel/program_resources.h"

namespace platform::kernel {

const std::vector<ResourceEntry>& ProgramResources() {
  static const std::vector<ResourceEntry> entries = ParseResFile(embedded::Find("quarbel.res"));
  return entries;
}

ResourceId ResourceName(std::string_view name) {
  if (name.size() >= 2 && name.size() <= 6 && name[0] == '#') {
    unsigned long n = 0;
    bool digits = true;
    for (char c : name.substr(1)) {
      if (c < '0' || c > '9') digits = false;
      n = n * 10 + static_cast<unsigned long>(c - '0');
    }
    if (digits && n <= 0xFFFF) return ResourceId::Number(static_cast<std::uint16_t>(n));
  }
  return ResourceId::Text(name);
}

ResourceId ResourceName(LPCSTR name) {
  if (IS_INTRESOURCE(name)) {
    return ResourceId::Number(static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(name)));
  }
  return ResourceName(std::string_view(name));
}

std::span<const std::uint8_t> FindProgramResource(std::uint16_t type, const ResourceId& name) {
  const ResourceId wanted = ResourceId::Number(type);
  for (const ResourceEntry& entry : ProgramResources()) {
    if (entry.type.Matches(wanted) && entry.name.Matches(name)) return entry.data;
  }
  return {};
}

std::span<const std::uint8_t> FindResourceData(ResourceType type, LPCSTR name) {
  return FindProgramResource(static_cast<std::uint16_t>(type), ResourceName(name));
}

std::span<const std::uint8_t> FindResourceData(ResourceType type, std::string_view name) {
  return FindProgramResource(static_cast<std::uint16_t>(type), ResourceName(name));
}

namespace {

// How far an icon image is from 32 x 32 pixels in 16 colours: size first, then colours, fewer
// colours than the display's being better than more (a 16-colour display cannot show them).
long IconDistance(int width, int height, int bits) {
  const long size = std::labs(width - 32) + std::labs(height - 32);
  const long colours = bits <= 4 ? 4 - bits : 16 + bits;
  return size * 1000 + colours;
}

// The best image of an icon group. The group directory: reserved, type 1, count, then 14-byte
// entries of width, height, colour count, reserved, planes, bit count, bytes in resource and the
// RT_ICON id.
std::span<const std::uint8_t> BestIconImage(std::span<const std::uint8_t> directory) {
  ResourceReader group(directory);
  group.Word();
  group.Word();
  const std::uint16_t count = group.Word();
  std::optional<std::uint16_t> best;
  long bestDistance = 0;
  for (std::uint16_t i = 0; i < count && group.ok(); ++i) {
    const int width = group.Byte();
    const int height = group.Byte();
    const int colourCount = group.Byte();
    group.Byte();
    group.Word();  // planes
    int bits = group.Word();
    group.Dword();
    const std::uint16_t id = group.Word();
    if (!group.ok()) break;
    if (bits == 0) {  // older files give only the colour count
      bits = colourCount == 0 ? 8 : 0;
      for (int c = colourCount; c > 1; c >>= 1) ++bits;
    }
    const long distance = IconDistance(width == 0 ? 256 : width, height == 0 ? 256 : height, bits);
    if (!best || distance < bestDistance) {
      best = id;
      bestDistance = distance;
    }
  }
  if (!best) return {};
  return FindProgramResource(static_cast<std::uint16_t>(ResourceType::Icon),
                             ResourceId::Number(*best));
}

}  // namespace

std::span<const std::uint8_t> FindIconImage(LPCSTR name) {
  return BestIconImage(FindResourceData(ResourceType::GroupIcon, name));
}

std::span<const std::uint8_t> FindProgramIconImage() {
  const ResourceId groupIcon =
      ResourceId::Number(static_cast<std::uint16_t>(ResourceType::GroupIcon));
  for (const ResourceEntry& entry : ProgramResources()) {
    if (entry.type.Matches(groupIcon)) return BestIconImage(entry.data);
  }
  return {};
}

}  // namespace platform::kernel
