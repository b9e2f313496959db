// Help files: where the help engine finds them and what they hold.
//
// A help file is text in Windows ANSI (code page 1252), in lines ended by LF or CR LF. A line
// that begins with ':' is a command; every other line is text of the topic that it stands in:
//
//   ; a comment, skipped
//   :title Quarbel-Hilfe               the help window's caption while the file is shown
//   :topic 9000 Kennwort einstellen    begins a topic: its context number (decimal, 0 to
//                                      4294967295) and its title; it runs to the next :topic
//   :heading Ein neues Kennwort        a heading inside the topic, in bold
//   :jump 9000 Kennwort einstellen     a line which, when clicked, shows the topic of that
//                                      context number
//   - Text                             begins a list item, shown with a bullet
//   1. Text                            begins a numbered step (any number followed by ". ")
//   Text                               any other text
//
// Text lines that follow each other make one paragraph, joined with a blank; an empty line, a
// command or a list item or step ends it. Lines before the first topic are skipped, and so are
// unknown commands, a topic whose number is not a number or has been used by an earlier topic
// (the first one counts), and a jump without a number. Control characters read as blanks. The
// first topic of the file is its contents. A file larger than kMaxHelpFileSize is not read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::user {

inline constexpr std::size_t kMaxHelpFileSize = 1 << 20;

struct HelpParagraph {
  enum class Kind { kText, kHeading, kBullet, kStep, kJump };
  Kind kind = Kind::kText;
  std::string text;
  std::string marker;        // a step's number with its '.'
  std::uint32_t target = 0;  // a jump's context number

  friend bool operator==(const HelpParagraph&, const HelpParagraph&) = default;
};

struct HelpTopic {
  std::uint32_t context = 0;
  std::string title;
  std::vector<HelpParagraph> paragraphs;

  friend bool operator==(const HelpTopic&, const HelpTopic&) = default;
};

struct HelpFile {
  std::string title;
  std::vector<HelpTopic> topics;

  // The topic of a context number; nullptr when the file has none.
  const HelpTopic* Find(std::uint32_t context) const;
  const HelpTopic* Contents() const { return topics.empty() ? nullptr : &topics.front(); }

  friend bool operator==(const HelpFile&, const HelpFile&) = default;
};

HelpFile ParseHelpFile(std::string_view text);

// The file at `path`; none when it is not a regular file, cannot be read or is too large.
std::optional<HelpFile> ReadHelpFile(const std::string& path);

// Where a help file of that name is looked for, in this order. A name with a '/' is a path and
// used as it is; a bare name lies in the Windows directory, else beside the program's
// executable, else in the executable's ../share/quarbel/.
std::vector<std::string> HelpFileCandidates(std::string_view name);

}  // namespace platform::user
