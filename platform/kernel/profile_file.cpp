/*
 * Reads and edits profile text in place, keeping the whole file as one byte string instead of a
 * parsed tree. Each look-up scans that string afresh: LineAt classifies one line, FindSection and
 * FindKey build on it, and the public methods build on those. Edits splice only the bytes
 * concerned, so comments, blank lines, order and mixed line endings elsewhere survive. Positions
 * and name views refer to the current bytes and are stale after an edit, which is why each edit
 * looks up its place first and changes the bytes last.
 */
#include "kernel/profile_file.h"

#include <unordered_set>

#include "base/code_page_1252.h"

namespace platform::kernel {

// All positions count from the start of the whole text, not of the line, so that edits can use
// them directly. The name is a view into the text and owns nothing.
struct ProfileText::Line {
  enum class Kind { Section, Key, Other };
  Kind kind = Kind::Other;
  std::size_t begin = 0;       // first byte
  std::size_t contentEnd = 0;  // where the line ending starts
  std::size_t end = 0;         // after the line ending: the next line's begin
  std::string_view name;       // Section, Key: the trimmed name
  std::size_t valueBegin = 0;  // Key: the trimmed value
  std::size_t valueEnd = 0;
};

struct ProfileText::Section {
  std::size_t begin = 0;         // the header line's begin
  std::size_t headerEnd = 0;     // after the header line
  std::size_t lastKeyBegin = 0;  // the last key line's begin, or the header's when it has none
  std::size_t end = 0;           // the next section's header, or the end of the text
};

namespace {

// CR is one too, for the names looked for: in the text it always ends a line.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// A UTF-8 byte order mark, which editors put before the first line; it is no part of that line.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Takes off one pair at most. The size check keeps a lone quote character from serving as both
// ends of a pair.
std::string_view Unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return value;
}

// The value as it is written, so that reading gives it back unchanged: one that reading would
// trim or take out of its quotes goes inside one more pair of double quotes.
std::string StoredForm(std::string_view value) {
  // This test has to match the one in Unquote. 'a' with its single quotes is stored as "'a'", and
  // reading strips only the outer pair.
  const bool quoted = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                      value.back() == value.front();
  const bool blankEdge = !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()));
  if (!quoted && !blankEdge) return std::string(value);
  return std::string("\"").append(value).append("\"");
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// Makes the key for the sets that drop repeated names; the names handed out keep their own
// spelling.
std::string LowerCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(cp1252::ToLower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

ProfileText::Line ProfileText::LineAt(std::size_t begin) const {
  Line line;
  line.begin = begin;
  const std::size_t lineBreak = bytes_.find_first_of("\r\n", begin);
  if (lineBreak == std::string::npos) {
    line.contentEnd = line.end = bytes_.size();
  } else {
    line.contentEnd = lineBreak;
    // CR LF is one ending; a CR or LF alone is one too. Only a last line without an ending has end
    // equal to contentEnd, which SetValue relies on.
    const bool crlf =
        bytes_[lineBreak] == '\r' && lineBreak + 1 < bytes_.size() && bytes_[lineBreak + 1] == '\n';
    line.end = lineBreak + (crlf ? 2 : 1);
  }

  std::string_view content(bytes_.data() + begin, line.contentEnd - begin);
  content = content.substr(0, content.find('\0'));  // npos keeps it whole
  std::size_t first = 0;
  while (first < content.size() && IsBlank(content[first])) ++first;
  if (first == content.size()) return line;

  if (content[first] == '[') {
    // The last ']' closes the name, so "[a]b]" is named "a]b", and text after it is ignored.
    // Without a ']' the rest of the line is the name.
    std::string_view rest = content.substr(first + 1);
    const std::size_t close = rest.rfind(']');
    if (close != std::string_view::npos) rest = rest.substr(0, close);
    line.kind = Line::Kind::Section;
    line.name = Trim(rest);
    return line;
  }
  if (content[first] == ';') return line;
  // The first '=' splits the line: "a=b=c" is key "a" with value "b=c". A ';' further along is
  // part of the value.
  const std::size_t equals = content.find('=', first);
  if (equals == std::string_view::npos) return line;
  const std::string_view key = Trim(content.substr(first, equals - first));
  if (key.empty()) return line;

  std::size_t valueBegin = equals + 1;
  while (valueBegin < content.size() && IsBlank(content[valueBegin])) ++valueBegin;
  std::size_t valueEnd = content.size();
  while (valueEnd > valueBegin && IsBlank(content[valueEnd - 1])) --valueEnd;
  line.kind = Line::Kind::Key;
  line.name = key;
  // With begin 10 and the content "a = 5 ", the value is at 4 to 5 in the line and so at 14 to 15
  // in the text. An empty value gives an empty range at the end of the content.
  line.valueBegin = begin + valueBegin;
  line.valueEnd = begin + valueEnd;
  return line;
}

// Scans start here, because a mark left on the first line would keep its '[' from being seen as a
// header.
std::size_t ProfileText::TextBegin() const {
  return std::string_view(bytes_).starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
}

std::optional<ProfileText::Section> ProfileText::FindSection(std::string_view name) const {
  name = Trim(name);
  std::optional<Section> found;
  for (std::size_t at = TextBegin(); at < bytes_.size();) {
    const Line line = LineAt(at);
    at = line.end;
    if (line.kind == Line::Kind::Section) {
      // Any next header ends the section, even one with the same name, so only the first of
      // several equal sections is read or edited.
      if (found) {
        found->end = line.begin;
        return found;
      }
      if (cp1252::EqualNoCase(line.name, name)) {
        found = Section{line.begin, line.end, line.begin, bytes_.size()};
      }
    } else if (found && line.kind == Line::Kind::Key) {
      found->lastKeyBegin = line.begin;
    }
  }
  return found;
}

// The first matching line wins; later lines with the same key are not looked at.
std::optional<ProfileText::Line> ProfileText::FindKey(const Section& section,
                                                      std::string_view key) const {
  key = Trim(key);
  for (std::size_t at = section.headerEnd; at < section.end;) {
    const Line line = LineAt(at);
    at = line.end;
    if (line.kind == Line::Kind::Key && cp1252::EqualNoCase(line.name, key)) return line;
  }
  return std::nullopt;
}

std::string ProfileText::DominantLineEnding() const {
  std::size_t crlf = 0, lf = 0, cr = 0;
  for (std::size_t at = bytes_.find_first_of("\r\n"); at != std::string::npos;
       at = bytes_.find_first_of("\r\n", at + 1)) {
    if (bytes_[at] == '\n') {
      ++lf;
    } else if (at + 1 < bytes_.size() && bytes_[at + 1] == '\n') {
      ++crlf;
      ++at;
    } else {
      ++cr;
    }
  }
  // Ties go to CR LF, then LF, so a text without line breaks gets CR LF.
  if (crlf >= lf && crlf >= cr) return "\r\n";
  return lf >= cr ? "\n" : "\r";
}

// An entry "a=" gives an empty value, not nullopt. The view points into the text and must not be
// used after an edit.
std::optional<std::string_view> ProfileText::Value(std::string_view section,
                                                   std::string_view key) const {
  const std::optional<Section> s = FindSection(section);
  if (!s) return std::nullopt;
  const std::optional<Line> line = FindKey(*s, key);
  if (!line) return std::nullopt;
  return Unquote(
      std::string_view(bytes_).substr(line->valueBegin, line->valueEnd - line->valueBegin));
}

std::vector<std::string> ProfileText::SectionNames() const {
  std::vector<std::string> names;
  std::unordered_set<std::string> seen;
  for (std::size_t at = TextBegin(); at < bytes_.size();) {
    const Line line = LineAt(at);
    at = line.end;
    if (line.kind == Line::Kind::Section && seen.insert(LowerCase(line.name)).second) {
      names.emplace_back(line.name);
    }
  }
  return names;
}

// A missing section and one without keys both give an empty list.
std::vector<std::string> ProfileText::KeyNames(std::string_view section) const {
  std::vector<std::string> names;
  const std::optional<Section> s = FindSection(section);
  if (!s) return names;
  std::unordered_set<std::string> seen;
  for (std::size_t at = s->headerEnd; at < s->end;) {
    const Line line = LineAt(at);
    at = line.end;
    if (line.kind == Line::Kind::Key && seen.insert(LowerCase(line.name)).second) {
      names.emplace_back(line.name);
    }
  }
  return names;
}

ProfileText::Edit ProfileText::SetValue(std::string_view section, std::string_view key,
                                        std::string_view value) {
  section = Trim(section);
  key = Trim(key);
  // Refuses what would read back as something else: a '=' would split the key early, a leading '['
  // or ';' would make a header or comment, and a line break would start another line.
  if (key.empty() || key.find('=') != std::string_view::npos || key.front() == '[' ||
      key.front() == ';' || HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)) {
    return Edit::Invalid;
  }
  const std::string stored = StoredForm(value);
  const std::optional<Section> s = FindSection(section);
  if (!s) {
    const std::string eol = DominantLineEnding();
    std::string added;
    // The header needs a line of its own: adding k=v in section S to "[A]\nx=1" first ends that
    // line, then appends "[S]\nk=v\n".
    if (bytes_.size() > TextBegin() && bytes_.back() != '\n' && bytes_.back() != '\r') {
      added += eol;
    }
    added.append("[").append(section).append("]").append(eol);
    added.append(key).append("=").append(stored).append(eol);
    bytes_ += added;
    return Edit::Changed;
  }
  if (const std::optional<Line> line = FindKey(*s, key)) {
    const std::size_t length = line->valueEnd - line->valueBegin;
    // Compares the stored bytes, quotes included. Only the value is replaced, so the key's
    // spelling and the blanks around '=' stay.
    if (std::string_view(bytes_).substr(line->valueBegin, length) == stored) return Edit::Unchanged;
    bytes_.replace(line->valueBegin, length, stored);
    return Edit::Changed;
  }
  // A new key after the section's last key line (or its header), ending as that line ends.
  const Line before = LineAt(s->lastKeyBegin);
  std::string added;
  if (before.end == before.contentEnd) {  // the text's last line, without an ending
    added.append(DominantLineEnding()).append(key).append("=").append(stored);
  } else {
    // Going in after the last key keeps the new line above any blank lines or comments that
    // precede the next header.
    added.append(key).append("=").append(stored);
    added.append(bytes_, before.contentEnd, before.end - before.contentEnd);
  }
  bytes_.insert(before.end, added);
  return Edit::Changed;
}

ProfileText::Edit ProfileText::DeleteKey(std::string_view section, std::string_view key) {
  const std::optional<Section> s = FindSection(section);
  if (!s) return Edit::Unchanged;
  const std::optional<Line> line = FindKey(*s, key);
  if (!line) return Edit::Unchanged;
  bytes_.erase(line->begin, line->end - line->begin);
  return Edit::Changed;
}

// Removes everything up to the next header, comments and blank lines included.
ProfileText::Edit ProfileText::DeleteSection(std::string_view section) {
  const std::optional<Section> s = FindSection(section);
  if (!s) return Edit::Unchanged;
  bytes_.erase(s->begin, s->end - s->begin);
  return Edit::Changed;
}

// Reads leading digits only: "12abc" gives 12, and text without digits gives 0.
std::uint16_t ParseProfileInt(std::string_view value) {
  std::size_t i = 0;
  while (i < value.size() && (value[i] == ' ' || value[i] == '\t')) ++i;
  bool negative = false;
  if (i < value.size() && (value[i] == '-' || value[i] == '+')) negative = value[i++] == '-';
  std::uint32_t number = 0;
  for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
    number = number * 10 + static_cast<std::uint32_t>(value[i] - '0');
  }
  // Unsigned arithmetic wraps, and the result is the low 16 bits: "-1" gives 65535 and "70000"
  // gives 4464.
  if (negative) number = 0u - number;
  return static_cast<std::uint16_t>(number);
}

}  // namespace platform::kernel
