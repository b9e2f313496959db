// The 32-bit resource file (.res) that windres compiles from the resource script: a sequence of
// entries, each a header (DataSize, HeaderSize, TYPE, NAME, DataVersion, MemoryFlags,
// LanguageId, Version, Characteristics) and its data, DWORD-aligned; the first entry is empty.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::kernel {

// A resource type or name: a number (0xFFFF + ordinal in the file) or a text (UTF-16 there,
// Windows ANSI here).
struct ResourceId {
  std::optional<std::uint16_t> ordinal;
  std::string text;

  static ResourceId Number(std::uint16_t n) { return ResourceId{n, {}}; }
  static ResourceId Text(std::string_view s) { return ResourceId{std::nullopt, std::string(s)}; }
  // Same number, or same text without regard to case (code page 1252).
  bool Matches(const ResourceId& other) const;
};

struct ResourceEntry {
  ResourceId type;
  ResourceId name;
  std::uint16_t language = 0;
  std::uint16_t memoryFlags = 0;
  std::span<const std::uint8_t> data;
};

// The entries of a .res image, the empty first one left out. An entry cut short or with sizes
// that do not fit ends the list there: a damaged file gives what it holds before the damage.
std::vector<ResourceEntry> ParseResFile(std::span<const std::uint8_t> bytes);

// Little-endian reading of a resource's data, with bounds: every read past the end fails.
class ResourceReader {
 public:
  explicit ResourceReader(std::span<const std::uint8_t> data) : data_(data) {}

  bool ok() const { return ok_; }
  std::size_t offset() const { return at_; }
  std::size_t remaining() const { return ok_ ? data_.size() - at_ : 0; }

  std::uint8_t Byte();
  std::uint16_t Word();
  std::uint32_t Dword();
  // A zero-terminated UTF-16 text, in Windows ANSI.
  std::string Text();
  // A number (0xFFFF and the ordinal) or a zero-terminated UTF-16 text.
  ResourceId TextOrOrdinal();
  void Skip(std::size_t n);
  // Moves to the next multiple of 4 from the data's start.
  void AlignDword();

 private:
  std::span<const std::uint8_t> data_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

}  // namespace platform::kernel
