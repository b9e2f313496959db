/*
 * Turns module definition text into a ModuleDefinition, line by line and without reporting errors.
 * Words splits a line and its first word decides the rest: a statement keyword may set a field and
 * opens or closes the export list, while another word names an export if that list is open and is
 * passed over if not. The text embedded in the program goes through the same parser on first use,
 * and the result is then shared.
 */
#include "kernel/module_definition.h"

#include <cstdlib>
#include <string>

#include "base/code_page_1252.h"
#include "base/embedded.h"

namespace platform::kernel {
namespace {

// '\r' counts as space so that lines ending in CR LF lose their CR; '\n' is absent because the
// lines are cut at it.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// The words of one line, a quoted text counting as one word without its quotes; a ';' outside
// quotes ends the line.
std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsSpace(line[i])) ++i;
    if (i >= line.size() || line[i] == ';') break;
    if (line[i] == '\'' || line[i] == '"') {
      const char quote = line[i++];
      const std::size_t close = line.find(quote, i);
      const std::size_t end = close == std::string_view::npos ? line.size() : close;
      words.emplace_back(line.substr(i, end - i));
      i = close == std::string_view::npos ? line.size() : close + 1;
      continue;
    }
    const std::size_t start = i;
    // '=' and '@' stand alone as well as inside a word ("A=B", "@3").
    if (line[i] == '=' || line[i] == '@') {
      words.emplace_back(line.substr(i, 1));
      ++i;
      continue;
    }
    while (i < line.size() && !IsSpace(line[i]) && line[i] != ';' && line[i] != '=' &&
           line[i] != '@') {
      ++i;
    }
    words.emplace_back(line.substr(start, i - start));
  }
  return words;
}

int Number(const std::string& word) {
  char* end = nullptr;
  const long value = std::strtol(word.c_str(), &end, 0);  // decimal, or 0x hexadecimal
  // Only a whole number in range counts: an empty word, "1024K" and "-1" all give 0, the same as a
  // missing value.
  if (end == word.c_str() || *end != '\0' || value < 0 || value > 0x7FFFFFFF) return 0;
  return static_cast<int>(value);
}

bool Is(const std::string& word, std::string_view keyword) {
  return cp1252::EqualNoCase(word, keyword);
}

// Also knows the statements the parser ignores, since each of them has to end an export list: a
// SEGMENTS line after the exports would otherwise be stored as an export.
bool IsStatement(const std::string& word) {
  for (std::string_view keyword :
       {"NAME", "LIBRARY", "DESCRIPTION", "EXETYPE", "STUB", "CODE", "DATA", "SEGMENTS", "HEAPSIZE",
        "STACKSIZE", "EXPORTS", "IMPORTS", "PROTMODE", "REALMODE", "APPLOADER"}) {
    if (Is(word, keyword)) return true;
  }
  return false;
}

}  // namespace

ModuleDefinition ParseModuleDefinition(std::string_view text) {
  ModuleDefinition def;
  bool inExports = false;
  while (!text.empty()) {
    const std::size_t newline = text.find('\n');
    const std::string_view line = text.substr(0, newline);
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    const std::vector<std::string> words = Words(line);
    if (words.empty()) continue;
    const std::string& first = words[0];
    if (IsStatement(first)) {
      inExports = Is(first, "EXPORTS");
      if ((Is(first, "NAME") || Is(first, "LIBRARY")) && words.size() > 1) def.name = words[1];
      if (Is(first, "DESCRIPTION") && words.size() > 1) def.description = words[1];
      if (Is(first, "HEAPSIZE") && words.size() > 1) def.heapSize = Number(words[1]);
      if (Is(first, "STACKSIZE") && words.size() > 1) def.stackSize = Number(words[1]);
      if (!inExports || words.size() == 1) continue;
      // "EXPORTS name @1" on one line: the rest is the first export.
    }
    if (!inExports) continue;
    // A statement that gets here can only be EXPORTS with more words after it, so skipping one
    // word still leaves a name to read.
    std::size_t i = IsStatement(first) ? 1 : 0;
    ModuleDefinition::Export entry;
    entry.name = words[i++];
    // "Draw = DrawImpl @2" splits into Draw, =, DrawImpl, @, 2: i goes from 1 to 3, where the '@'
    // is, and the ordinal becomes 2.
    if (i + 1 < words.size() && words[i] == "=") i += 2;  // the internal name
    if (i + 1 < words.size() && words[i] == "@") entry.ordinal = Number(words[i + 1]);
    def.exports.push_back(std::move(entry));
  }
  return def;
}

const ModuleDefinition& ProgramModuleDefinition() {
  static const ModuleDefinition def = [] {
    const std::span<const std::uint8_t> bytes = embedded::Find("quarbel.def");
    return ParseModuleDefinition(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }();
  return def;
}

}  // namespace platform::kernel
