// The program's resources, compiled from its resource script and linked into the program.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "windows.h"

namespace platform::kernel {

enum class ResourceType : std::uint16_t {
  Cursor = 1,
  Bitmap = 2,
  Icon = 3,
  Menu = 4,
  Dialog = 5,
  String = 6,
  GroupCursor = 12,
  GroupIcon = 14,
};

// The raw bytes of a resource, looked up by name (compared without regard to case) or by number
// (MAKEINTRESOURCE); empty when the program has no such resource.
std::span<const std::uint8_t> FindResourceData(ResourceType type, LPCSTR name);
std::span<const std::uint8_t> FindResourceData(ResourceType type, std::string_view name);

// A dialog template with its texts in Windows ANSI.
struct DialogItemTemplate {
  DWORD style = 0;
  DWORD exStyle = 0;
  int x = 0, y = 0, cx = 0, cy = 0;
  int id = 0;
  std::string className;  // "button", "edit", "static", ... or a registered class name
  std::string text;       // "#n" when the template gives a resource number n instead
};

struct DialogTemplate {
  DWORD style = 0;
  DWORD exStyle = 0;
  int x = 0, y = 0, cx = 0, cy = 0;
  std::string menu;
  std::string className;  // empty: the standard dialog class
  std::string caption;
  int pointSize = 0;  // with DS_SETFONT
  std::string faceName;
  std::vector<DialogItemTemplate> items;
};

std::optional<DialogTemplate> LoadDialogTemplate(LPCSTR name);

// The image of the icon group that best fits a 32 x 32, 16-colour display: header, colour table,
// XOR bits and AND mask.
std::span<const std::uint8_t> FindIconImage(LPCSTR name);
// The same for the program's icon, its first icon group, which the system shows for it.
std::span<const std::uint8_t> FindProgramIconImage();

}  // namespace platform::kernel
