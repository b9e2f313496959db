/*
 * Turns marked-up help text into topics whose text is ready to show. ParseHelpText cuts the input
 * at line feeds and passes the lines in order to one Reader, which carries the state between them.
 * Lines with a colon go to Command, which opens topics; the others start a paragraph with Begin or
 * continue the open one, and Add appends their text. Begin and Add write to the last topic, so
 * they may run only while inTopic_ is true.
 */
#include "help_text.h"

#include <charconv>
#include <unordered_set>

namespace win16 {
namespace {

constexpr std::string_view kBreak = "\r\n";

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  // The text is cut at line feeds, so a line from a CR LF file still ends in a carriage return.
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
    s.remove_suffix(1);
  }
  return s;
}

// A command's number and the text after it; false when it has no number.
bool SplitNumber(std::string_view s, std::uint32_t& number, std::string_view& rest) {
  s = Trim(s);
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), number);
  if (error != std::errc() || end == s.data()) return false;
  rest = Trim(s.substr(static_cast<std::size_t>(end - s.data())));
  return true;
}

bool IsStep(std::string_view line) {
  std::size_t digits = 0;
  while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') ++digits;
  // The line arrives trimmed, so "12. Text" is a step, but a bare "12." has lost its blank and
  // counts as text.
  return digits > 0 && line.substr(digits, 2) == ". ";
}

class Reader {
 public:
  explicit Reader(HelpText& help) : help_(help) {}

  void Line(std::string_view line) {
    line = Trim(line);
    if (line.starts_with(';')) return;
    if (line.starts_with(':')) {
      Command(line.substr(1));
      return;
    }
    if (!inTopic_) return;
    if (line.empty()) {
      open_ = false;
      return;
    }
    if (line.starts_with("- ")) {
      Begin("\x95 ");
      Add(Trim(line.substr(2)));
    } else if (IsStep(line)) {
      Begin("");
      Add(line);
    } else if (open_) {
      // A line that follows directly joins the open paragraph, list item or step, with a blank in
      // place of the line break.
      help_.topics.back().text += ' ';
      Add(line);
    } else {
      Begin("");
      Add(line);
    }
    open_ = true;
  }

 private:
  void Command(std::string_view command) {
    const std::size_t blank = command.find(' ');
    const std::string_view name = command.substr(0, blank);
    const std::string_view argument =
        blank == std::string_view::npos ? std::string_view() : Trim(command.substr(blank));
    std::uint32_t number = 0;
    std::string_view rest;
    if (name == "title") {
      help_.title = std::string(argument);
    } else if (name == "topic") {
      // Cleared before the checks, so that the lines under a rejected topic are skipped and do not
      // run on into the topic before it.
      inTopic_ = false;
      if (!SplitNumber(argument, number, rest) || !contexts_.insert(number).second) return;
      help_.topics.push_back({number, std::string(rest), {}});
      inTopic_ = true;
    } else if (inTopic_ && name == "heading") {
      Begin("");
      help_.topics.back().text += kBreak;
      Add(argument);
      help_.topics.back().text += kBreak;
      // The underline has one hyphen per byte of the heading: "Text" gets "----".
      help_.topics.back().text.append(argument.size(), '-');
    } else if (inTopic_ && name == "jump" && SplitNumber(argument, number, rest)) {
      Begin("\xBB ");
      Add(rest);
    }
    open_ = false;
  }

  // A new paragraph, set off from the one before by an empty line.
  void Begin(std::string_view marker) {
    if (!help_.topics.back().text.empty()) {
      help_.topics.back().text += kBreak;
      // A list item right after another takes only one break, so the items stand on adjacent
      // lines; other paragraphs get a second break, which makes the empty line.
      if (!marker.starts_with('\x95') || !lastWasItem_) help_.topics.back().text += kBreak;
    }
    lastWasItem_ = marker.starts_with('\x95');
    help_.topics.back().text += marker;
  }

  void Add(std::string_view text) {
    for (const char c : text) {
      // Tabs and other control characters become blanks. Without the cast, ANSI letters above 0x7F
      // would be negative where char is signed and be blanked too.
      help_.topics.back().text += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    }
  }

  HelpText& help_;
  bool inTopic_ = false;  // the last topic is the one being read
  std::unordered_set<std::uint32_t> contexts_;
  bool open_ = false;
  bool lastWasItem_ = false;
};

}  // namespace

std::size_t HelpText::Find(std::uint32_t context) const {
  for (std::size_t i = 0; i < topics.size(); ++i) {
    if (topics[i].context == context) return i;
  }
  // This is also the answer when there are no topics at all, so the index still needs a bounds
  // check before use.
  return 0;
}

HelpText ParseHelpText(std::string_view text) {
  HelpText help;
  Reader reader(help);
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    reader.Line(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return help;
}

}  // namespace win16
