/*
 * Finds a help file by name, reads it within a size limit and turns its text into topics made of
 * paragraphs. ReadHelpFile passes the whole text to ParseHelpFile, whose Parser goes through it
 * line by line: lines starting with ':' are commands that set the title, open topics or add
 * headings and jumps, and other text goes into the topic opened last. Malformed lines are skipped
 * or taken as text, not reported, so parsing always yields a HelpFile, perhaps one without topics.
 */
#include "user/help/help_file.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <unordered_set>

#include "kernel/windows_directory.h"

namespace platform::user {
namespace {

// A space is enough, since CleanLine has already turned tabs and other control characters into
// spaces.
constexpr std::string_view kBlanks = " ";

std::string_view Trim(std::string_view s) {
  const std::size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

// A line as it is read: without its line end, control characters as blanks.
std::string CleanLine(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  std::string out(line);
  for (char& c : out) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) c = ' ';
  }
  return out;
}

// A decimal context number at the start of `s`, and what follows it, trimmed.
std::optional<std::uint32_t> TakeNumber(std::string_view& s) {
  const std::size_t end = std::min(s.find(' '), s.size());
  std::uint32_t value = 0;
  const auto [ptr, ec] = std::from_chars(s.data(), s.data() + end, value);
  // The whole word must be a number that fits 32 bits: "12 Printing" gives 12 and leaves
  // "Printing", while "12x" and 4294967296 fail and leave `s` as it was.
  if (ec != std::errc() || ptr != s.data() + end || end == 0 || s[0] == '+' || s[0] == '-') {
    return std::nullopt;
  }
  s = Trim(s.substr(end));
  return value;
}

// "12. " at the start of a line: the step's number with its '.'.
std::optional<std::string> StepMarker(std::string_view line) {
  std::size_t digits = 0;
  while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') ++digits;
  // "12. Open" has two digits and gives "12."; "3.5 mm" lacks the blank after the '.', and "1234.
  // " has too many digits, so both stay plain text.
  if (digits == 0 || digits > 3 || line.substr(digits, 2) != ". ") return std::nullopt;
  return std::string(line.substr(0, digits + 1));
}

HelpParagraph Paragraph(HelpParagraph::Kind kind, std::string_view text, std::string marker = {},
                        std::uint32_t target = 0) {
  HelpParagraph p;
  p.kind = kind;
  p.text = std::string(text);
  p.marker = std::move(marker);
  p.target = target;
  return p;
}

// Holds the state of one pass over one text; Parse moves the result out, so each text needs a new
// Parser.
class Parser {
 public:
  HelpFile Parse(std::string_view text) {
    std::size_t pos = 0;
    // With <=, a text that ends in a line end gives one more, empty line, which merely closes the
    // paragraph; `pos` then passes the size and the loop ends.
    while (pos <= text.size()) {
      std::size_t end = text.find('\n', pos);
      if (end == std::string_view::npos) end = text.size();
      Line(CleanLine(text.substr(pos, end - pos)));
      pos = end + 1;
    }
    return std::move(file_);
  }

 private:
  void Line(const std::string& raw) {
    const std::string_view line = Trim(raw);
    // The raw line is tested, so an indented ';' or ':' is ordinary text. A ';' line leaves open_
    // alone: a paragraph goes on across it.
    if (!raw.empty() && raw[0] == ';') return;
    if (!raw.empty() && raw[0] == ':') {
      open_ = false;
      Command(line.substr(1));
      return;
    }
    if (line.empty()) {
      open_ = false;
      return;
    }
    if (topic_ == nullptr) return;
    using Kind = HelpParagraph::Kind;
    if (line.starts_with("- ")) {
      Add(Paragraph(Kind::kBullet, Trim(line.substr(2))));
      open_ = true;
    } else if (auto marker = StepMarker(line)) {
      Add(Paragraph(Kind::kStep, Trim(line.substr(marker->size())), *marker));
      open_ = true;
    } else if (open_) {
      // open_ is set only after a paragraph was added and is cleared by each command, so back()
      // exists here and belongs to the current topic.
      std::string& last = topic_->paragraphs.back().text;
      if (!last.empty()) last += ' ';
      last += line;
    } else {
      Add(Paragraph(Kind::kText, line));
      open_ = true;
    }
  }

  void Command(std::string_view command) {
    const std::size_t blank = std::min(command.find(' '), command.size());
    const std::string_view name = command.substr(0, blank);
    std::string_view rest = Trim(command.substr(blank));
    using Kind = HelpParagraph::Kind;
    if (name == "title") {
      file_.title = std::string(rest);
    } else if (name == "topic") {
      // Cleared first, so that after a bad or repeated number the lines that follow are dropped
      // until the next valid topic, instead of joining the previous one.
      topic_ = nullptr;
      const auto context = TakeNumber(rest);
      if (!context || !contexts_.insert(*context).second) return;
      file_.topics.push_back({.context = *context, .title = std::string(rest), .paragraphs = {}});
      // Taken anew after each push_back, which may move the topics and leave the earlier pointer
      // dangling.
      topic_ = &file_.topics.back();
    } else if (topic_ == nullptr) {
      return;
    } else if (name == "heading" && !rest.empty()) {
      // Headings and jumps leave open_ false, so a plain text line after one starts its own
      // paragraph.
      Add(Paragraph(Kind::kHeading, rest));
    } else if (name == "jump") {
      const auto target = TakeNumber(rest);
      if (target && !rest.empty()) {
        Add(Paragraph(Kind::kJump, rest, {}, *target));
      }
    }
  }

  void Add(HelpParagraph paragraph) { topic_->paragraphs.push_back(std::move(paragraph)); }

  HelpFile file_;
  std::unordered_set<std::uint32_t> contexts_;  // of the topics so far
  HelpTopic* topic_ = nullptr;  // the topic that text goes into; none before the first
  bool open_ = false;           // the last paragraph takes the next text line
};

std::string ExecutableDirectory() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.parent_path().string();
}

}  // namespace

// The pointer leads into `topics`: it holds only while this HelpFile lives and its topics are not
// changed or moved.
const HelpTopic* HelpFile::Find(std::uint32_t context) const {
  auto it = std::find_if(topics.begin(), topics.end(),
                         [context](const HelpTopic& t) { return t.context == context; });
  return it == topics.end() ? nullptr : &*it;
}

HelpFile ParseHelpFile(std::string_view text) { return Parser().Parse(text); }

std::optional<HelpFile> ReadHelpFile(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // One byte more than allowed tells a file that is too large.
  std::string text(kMaxHelpFileSize + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A file shorter than the buffer sets the stream's fail bit at its end, so only bad() counts as
  // an error, and gcount() tells the size.
  if (in.bad() || static_cast<std::size_t>(in.gcount()) > kMaxHelpFileSize) return std::nullopt;
  text.resize(static_cast<std::size_t>(in.gcount()));
  return ParseHelpFile(text);
}

std::vector<std::string> HelpFileCandidates(std::string_view name) {
  if (name.empty()) return {};
  if (!kernel::IsBareFileName(name)) return {std::string(name)};
  // The order is the order of search: the Windows directory, then the program's own directory,
  // then the shared one beside it. WinHelp's message names the first as the place to copy the file
  // to.
  std::vector<std::string> candidates{kernel::WindowsPath(name)};
  const std::string exe = ExecutableDirectory();
  if (!exe.empty()) {
    candidates.push_back(exe + "/" + std::string(name));
    candidates.push_back(exe + "/../share/quarbel/" + std::string(name));
  }
  return candidates;
}

}  // namespace platform::user
