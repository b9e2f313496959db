// The text of a profile (.ini) file as Windows reads it, and the edits that a write makes in it.
//
// Reading, line by line (a line ends with CRLF, LF or a lone CR, as editors on every system write
// them; the last one may have no ending; a UTF-8 byte order mark before the first line is
// skipped, and kept by edits):
// - leading and trailing blanks (space, tab, VT, FF) of a line do not count; a NUL byte ends
//   what a line says, as it would for Windows' C-string reader (the bytes after it are kept);
// - "[name]" starts a section, its name running to the line's last ']' (or to its end), trimmed;
// - "key=value" is a key of the section above it: the key trimmed, the value trimmed and, when
//   it is in matching double or single quotes, without them;
// - blank lines, comments (';' first), lines before the first section, lines without '=' and
//   lines with an empty key are no keys: they are kept as they are and read as nothing.
// Section and key names are compared without regard to case (code page 1252, as lstrcmpi);
// the names looked for are trimmed too. The first section of a name counts and, in it, the first
// key of a name: later duplicates are ignored on reading and left untouched by edits.
//
// Edits keep every other byte of the text. A value is written so that it reads back as it was
// given, by this reading and by Windows': one that begins or ends with a blank, or that begins
// and ends with the same quote character, goes inside one more pair of double quotes. A changed
// value is replaced where it stands: the old trimmed value, quotes included, gives way to the
// new one, and the line keeps its key spelling, its blanks and its line ending. A new key goes
// after the last key line of its section (or after the header when it has none) with the line
// ending of the line it follows; a new section goes at the end of the text with the text's
// dominant line ending: the one most of its lines end with, CRLF (as Windows writes) when there
// is none or when CRLF is as frequent as another, LF when LF and CR are as many.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::kernel {

class ProfileText {
 public:
  enum class Edit { Changed, Unchanged, Invalid };

  ProfileText() = default;
  explicit ProfileText(std::string bytes) : bytes_(std::move(bytes)) {}

  const std::string& Bytes() const { return bytes_; }

  // The value of a key in the first section of that name, a part of Bytes(); nothing when either
  // is missing. Allocates nothing.
  std::optional<std::string_view> Value(std::string_view section, std::string_view key) const;
  // The names of all sections, each once, in the order of the file.
  std::vector<std::string> SectionNames() const;
  // The names of the keys of the first section of that name, each once, in the order of the file.
  std::vector<std::string> KeyNames(std::string_view section) const;

  // Sets a key's value, creating the section and the key as needed. Invalid (and nothing
  // changes) when the text cannot hold it: a key that is empty, has '=', starts with '[' or ';',
  // or any name or value with a line break in it.
  Edit SetValue(std::string_view section, std::string_view key, std::string_view value);
  // Removes the first key of that name from the first section of that name: its whole line.
  Edit DeleteKey(std::string_view section, std::string_view key);
  // Removes the first section of that name: its header and every line up to the next header.
  Edit DeleteSection(std::string_view section);

 private:
  struct Line;
  struct Section;

  std::size_t TextBegin() const;  // after a byte order mark
  Line LineAt(std::size_t begin) const;
  std::optional<Section> FindSection(std::string_view name) const;
  std::optional<Line> FindKey(const Section& section, std::string_view key) const;
  std::string DominantLineEnding() const;

  std::string bytes_;
};

// Windows' reading of an integer value: leading blanks, an optional sign, decimal digits up to the
// first non-digit ("102abc" is 102); 0 when no digit comes first. The value wraps into 16 bits,
// so that "-1" is 65535.
std::uint16_t ParseProfileInt(std::string_view value);

}  // namespace platform::kernel
