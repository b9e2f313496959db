// LoadDialogTemplate: the Win32 dialog templates that windres writes, DLGTEMPLATE for DIALOG
// statements (and DLGTEMPLATEEX for DIALOGEX), with their texts in Windows ANSI.
#include <array>
#include <string>

#include "base/code_page_1252.h"
#include "kernel/program_resources.h"
#include "kernel/resources.h"

namespace platform::kernel {
namespace {

// The predefined control classes, atom 0x80 onwards.
constexpr std::array<const char*, 6> kControlClasses = {"button",  "edit",      "static",
                                                        "listbox", "scrollbar", "combobox"};

// A name given by number in a template becomes "#n", which the resource functions take back.
std::string NameOf(const ResourceId& id) {
  if (id.ordinal) return std::string("#").append(std::to_string(*id.ordinal));
  return id.text;
}

std::string ControlClassOf(const ResourceId& id) {
  for (std::size_t i = 0; i < kControlClasses.size(); ++i) {
    if (id.ordinal ? *id.ordinal == 0x80 + i : cp1252::EqualNoCase(id.text, kControlClasses[i])) {
      return kControlClasses[i];
    }
  }
  return NameOf(id);
}

int Signed(std::uint16_t w) { return static_cast<std::int16_t>(w); }

}  // namespace

std::optional<DialogTemplate> LoadDialogTemplate(LPCSTR name) {
  const std::span<const std::uint8_t> data = FindResourceData(ResourceType::Dialog, name);
  if (data.empty()) return std::nullopt;
  ResourceReader in(data);
  DialogTemplate dialog;

  const bool extended =
      data.size() >= 4 && data[0] == 1 && data[1] == 0 && data[2] == 0xFF && data[3] == 0xFF;
  if (extended) {
    in.Skip(4);
    in.Dword();  // help id
    dialog.exStyle = in.Dword();
    dialog.style = in.Dword();
  } else {
    dialog.style = in.Dword();
    dialog.exStyle = in.Dword();
  }
  const std::uint16_t count = in.Word();
  dialog.x = Signed(in.Word());
  dialog.y = Signed(in.Word());
  dialog.cx = Signed(in.Word());
  dialog.cy = Signed(in.Word());
  const ResourceId menu = in.TextOrOrdinal();
  dialog.menu = menu.ordinal == std::uint16_t{0} ? std::string() : NameOf(menu);
  const ResourceId dialogClass = in.TextOrOrdinal();
  dialog.className = dialogClass.ordinal == std::uint16_t{0} ? std::string() : NameOf(dialogClass);
  dialog.caption = in.Text();
  if (dialog.style & DS_SETFONT) {
    dialog.pointSize = in.Word();
    if (extended) {
      in.Word();  // weight
      in.Byte();  // italic
      in.Byte();  // character set
    }
    dialog.faceName = in.Text();
  }
  if (!in.ok()) return std::nullopt;

  for (std::uint16_t i = 0; i < count; ++i) {
    in.AlignDword();
    DialogItemTemplate item;
    if (extended) {
      in.Dword();  // help id
      item.exStyle = in.Dword();
      item.style = in.Dword();
    } else {
      item.style = in.Dword();
      item.exStyle = in.Dword();
    }
    item.x = Signed(in.Word());
    item.y = Signed(in.Word());
    item.cx = Signed(in.Word());
    item.cy = Signed(in.Word());
    // A 16-bit id, so that -1 stays -1 (DLGTEMPLATEEX has a DWORD of which the low word counts).
    item.id = Signed(extended ? static_cast<std::uint16_t>(in.Dword()) : in.Word());
    item.className = ControlClassOf(in.TextOrOrdinal());
    item.text = NameOf(in.TextOrOrdinal());
    in.Skip(in.Word());  // creation data: its size in bytes, then the bytes
    if (!in.ok()) return std::nullopt;
    dialog.items.push_back(std::move(item));
  }
  return dialog;
}

}  // namespace platform::kernel
