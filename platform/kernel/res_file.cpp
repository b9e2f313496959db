/*
 * Splits a compiled resource image into entries and reads little-endian fields out of it.
 * ParseResFile uses one reader for the two sizes and a second, confined to the header, for type,
 * name, flags and language. A reader's failure is sticky: after one read past the end the
 * following ones give zero or empty values, so a caller may read several fields and check ok()
 * once. Entry data are views into the image, which must outlive them.
 */
#include "kernel/res_file.h"

#include "base/code_page_1252.h"

namespace platform::kernel {

bool ResourceId::Matches(const ResourceId& other) const {
  // A number never equals a text: with an ordinal on one side only, the optionals differ.
  if (ordinal || other.ordinal) return ordinal == other.ordinal;
  return cp1252::EqualNoCase(text, other.text);
}

std::uint8_t ResourceReader::Byte() {
  if (!ok_ || at_ + 1 > data_.size()) {
    ok_ = false;
    return 0;
  }
  return data_[at_++];
}

std::uint16_t ResourceReader::Word() {
  const std::uint16_t low = Byte();
  const std::uint16_t high = Byte();
  return static_cast<std::uint16_t>(low | (high << 8));
}

std::uint32_t ResourceReader::Dword() {
  const std::uint32_t low = Word();
  const std::uint32_t high = Word();
  return low | (high << 16);
}

std::string ResourceReader::Text() {
  std::vector<std::uint16_t> units;
  for (;;) {
    const std::uint16_t unit = Word();
    if (!ok_ || unit == 0) break;
    units.push_back(unit);
  }
  return cp1252::FromUtf16(units);
}

ResourceId ResourceReader::TextOrOrdinal() {
  if (!ok_ || remaining() < 2) {
    ok_ = false;
    return {};
  }
  if (data_[at_] == 0xFF && data_[at_ + 1] == 0xFF) {
    Skip(2);
    return ResourceId::Number(Word());
  }
  return ResourceId::Text(Text());
}

void ResourceReader::Skip(std::size_t n) {
  if (!ok_ || n > data_.size() - at_) {
    ok_ = false;
    return;
  }
  at_ += n;
}

void ResourceReader::AlignDword() {
  const std::size_t pad = (4 - at_ % 4) % 4;
  // Padding may be missing at the very end of the data.
  at_ = pad > data_.size() - at_ ? data_.size() : at_ + pad;
}

std::vector<ResourceEntry> ParseResFile(std::span<const std::uint8_t> bytes) {
  std::vector<ResourceEntry> entries;
  std::size_t at = 0;
  while (bytes.size() - at >= 8) {
    ResourceReader header(bytes.subspan(at));
    const std::uint32_t dataSize = header.Dword();
    const std::uint32_t headerSize = header.Dword();
    // Each bound subtracts only what was already checked, so sizes near 2^32 cannot wrap past the
    // test.
    if (headerSize < 8 || headerSize > bytes.size() - at ||
        dataSize > bytes.size() - at - headerSize) {
      break;
    }
    ResourceReader fields(bytes.subspan(at, headerSize));
    fields.Skip(8);
    ResourceEntry entry;
    entry.type = fields.TextOrOrdinal();
    entry.name = fields.TextOrOrdinal();
    fields.AlignDword();
    fields.Dword();  // DataVersion
    entry.memoryFlags = fields.Word();
    entry.language = fields.Word();
    if (!fields.ok()) break;
    entry.data = bytes.subspan(at + headerSize, dataSize);
    // The first, empty entry marks the file as 32-bit; it has type 0 and no data.
    const bool empty = dataSize == 0 && entry.type.ordinal == std::uint16_t{0};
    if (!empty) entries.push_back(std::move(entry));
    at += headerSize + dataSize;
    // A 32-byte header with 5 data bytes ends at 37, so the next entry starts at 40. When the last
    // padding is missing, this passes the end, and the loop must stop before its unsigned
    // subtraction wraps.
    at += (4 - at % 4) % 4;
    if (at > bytes.size()) break;
  }
  return entries;
}

}  // namespace platform::kernel
