/*
 * Sorts a command line into a plain saver run, a request tied to a window, or an error. The result
 * starts out as kSaver with the trimmed line, and the early returns before the window is read hand
 * it back like that. From there on the line is either given a window and a kind of its own or
 * reported as kBad.
 */
#include "command_line.h"

#include <cctype>
#include <charconv>
#include <string_view>

namespace win16 {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The window after a switch: a decimal number, neither 0 nor followed by anything else.
bool ReadWindow(std::string_view s, std::uintptr_t& window) {
  s = Trim(s);
  if (s.empty()) return false;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), window);
  // Requiring the number to reach the end rejects "12x"; a minus sign or a value too large for the
  // type already fails in from_chars.
  return error == std::errc() && end == s.data() + s.size() && window != 0;
}

}  // namespace

CommandLine ParseCommandLine(const std::string& line) {
  const std::string_view text = Trim(line);
  CommandLine result;
  result.saverLine = std::string(text);
  if (text.size() < 2 || (text[0] != '/' && text[0] != '-')) return result;
  const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(text[1])));
  std::string_view rest = text.substr(2);
  if (letter != 'c' && letter != 'p' && letter != 'a') return result;
  // A letter that runs on into a word, as in "/create", is no switch of ours and goes to the saver
  // untouched.
  if (!rest.empty() && rest.front() != ':' && rest.front() != ' ' && rest.front() != '\t') {
    return result;
  }
  // "/c" alone is the saver's own; the others need their window.
  if (letter == 'c' && rest.empty()) return result;
  // One colon is dropped and ReadWindow trims the blanks, so "/p:12", "/p 12" and "/p: 12" all
  // give 12, while "/p" and "/c:" end as kBad.
  if (!rest.empty() && rest.front() == ':') rest.remove_prefix(1);

  std::uintptr_t window = 0;
  if (!ReadWindow(rest, window)) {
    result.kind = CommandLine::Kind::kBad;
    result.problem = "\"" + std::string(text) + "\" names no window: after /" +
                     std::string(1, letter) + " a window's number belongs.";
    return result;
  }
  result.window = window;
  switch (letter) {
    case 'c':
      result.kind = CommandLine::Kind::kConfigure;
      result.saverLine = "/c";
      break;
    case 'p':
      result.kind = CommandLine::Kind::kPreview;
      result.saverLine = "/s";
      break;
    default:
      result.kind = CommandLine::Kind::kChangePassword;
      result.saverLine.clear();
      break;
  }
  return result;
}

}  // namespace win16
