// The Windows build's reading of the help text (win32/help_text.cpp, compiled here as it is
// there): the topics and the text that its help window shows, and the same topics as the Linux
// build's help engine finds in the same file.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "case_name.h"
#include "help_text.h"
#include "kernel_test_support.h"
#include "user/help/help_file.h"

namespace {

using win16::HelpText;
using win16::HelpTopic;
using win16::ParseHelpText;

// Holds the three compared fields of a HelpTopic, with an equality that lets whole lists be
// checked in one expectation.
struct Topic {
  std::uint32_t context;
  std::string title;
  std::string text;
  friend bool operator==(const Topic&, const Topic&) = default;
};

// gtest finds this through the argument's namespace. PrintToString escapes control characters, so
// a difference in \r\n is visible in the failure message.
void PrintTo(const Topic& t, std::ostream* os) {
  *os << t.context << " \"" << t.title << "\": " << testing::PrintToString(t.text);
}

std::vector<Topic> TopicsOf(const HelpText& help) {
  std::vector<Topic> topics;
  for (const HelpTopic& t : help.topics) topics.push_back({t.context, t.title, t.text});
  return topics;
}

// The topics' numbers and titles, as the Windows build and the Linux build read them.
using Heads = std::vector<std::pair<std::uint32_t, std::string>>;
// The two overloads reduce different parser types to one comparable form. The text is left out, so
// the builds must agree on numbers, titles and order, but not on layout.
Heads HeadsOf(const HelpText& help) {
  Heads heads;
  for (const HelpTopic& t : help.topics) heads.emplace_back(t.context, t.title);
  return heads;
}
Heads HeadsOf(const platform::user::HelpFile& help) {
  Heads heads;
  for (const platform::user::HelpTopic& t : help.topics) heads.emplace_back(t.context, t.title);
  return heads;
}

struct TextCase {
  const char* name;
  std::string text;
  std::vector<Topic> topics;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class HelpTexts : public testing::TestWithParam<TextCase> {};

// Each text goes through both parsers: the Windows result is checked in full, the Linux result by
// its heads alone.
TEST_P(HelpTexts, GiveTheTopicsAsTheHelpWindowShowsThem) {
  const TextCase& c = GetParam();
  const HelpText help = ParseHelpText(c.text);
  EXPECT_EQ(TopicsOf(help), c.topics);
  EXPECT_EQ(HeadsOf(help), HeadsOf(platform::user::ParseHelpFile(c.text)))
      << "the Linux build's help engine reads other topics";
}

// Some rules these cases fix: a line without a marker continues the one before, so "- zwei" and
// "weiter" give one item. The first item stands after an empty line, later ones directly below
// each other. A heading gets one dash per character, 8 for "Hinweise", with two empty lines above
// and one below. A jump without a number vanishes, while a topic without text stays. A skipped
// topic takes its text along, so B and C are missing. "\x01" and "C" are separate literals because
// \x01C would be read as one escape.
INSTANTIATE_TEST_SUITE_P(
    Windows, HelpTexts,
    testing::Values(
        TextCase{"LinesMakeParagraphs",
                 ":topic 1 Inhalt\nErste Zeile\nzweite Zeile\n\nNeuer Absatz\n",
                 {{1, "Inhalt", "Erste Zeile zweite Zeile\r\n\r\nNeuer Absatz"}}},
        TextCase{"CrLfLinesAndBlanksAroundThem",
                 ":topic 1 Inhalt\r\n  Erste Zeile  \r\nzweite\r\n",
                 {{1, "Inhalt", "Erste Zeile zweite"}}},
        TextCase{"ItemsFollowEachOtherOnTheirLines",
                 ":topic 1 T\nText\n- eins\n- zwei\nweiter\n",
                 {{1, "T", "Text\r\n\r\n\x95 eins\r\n\x95 zwei weiter"}}},
        TextCase{"StepsAreParagraphs",
                 ":topic 1 T\n1. Erst\n2. Dann\n",
                 {{1, "T", "1. Erst\r\n\r\n2. Dann"}}},
        TextCase{"HeadingsAreUnderlined",
                 ":topic 1 T\nText\n:heading Hinweise\nMehr\n",
                 {{1, "T", "Text\r\n\r\n\r\nHinweise\r\n--------\r\n\r\nMehr"}}},
        TextCase{"JumpsAreMarked",
                 ":topic 1 T\n:jump 2 Weiter\n:jump x Kaputt\n:topic 2 Z\n",
                 {{1, "T", "\xBB Weiter"}, {2, "Z", ""}}},
        TextCase{"CommentsUnknownCommandsAndTextBeforeTheFirstTopicAreSkipped",
                 "Vorab\n; Kommentar\n:title Hilfe\n:topic 7 T\n; noch einer\n:bold x\nText\n",
                 {{7, "T", "Text"}}},
        TextCase{"ATopicNumberUsedBeforeOrNoNumberSkipsTheTopic",
                 ":topic 1 Erst\nA\n:topic 1 Wieder\nB\n:topic neun C\nC\n:topic 2 Dann\nD\n",
                 {{1, "Erst", "A"}, {2, "Dann", "D"}}},
        TextCase{"ControlCharactersReadAsBlanks",
                 ":topic 1 T\nA\tB\x01"
                 "C\n",
                 {{1, "T", "A B C"}}},
        TextCase{"NoTopics", ":title Hilfe\nText\n", {}}),
    case_name::CaseName());

// Find returns a position in topics, not a context number: 9000 is the second topic and gives 1.
// An unknown number gives 0, the same answer as for the first topic.
TEST(HelpText, TheTitleAndTheTopicOfAContextNumber) {
  const HelpText help =
      ParseHelpText(":title Quarbel-Hilfe\n:topic 1 Inhalt\n:topic 9000 Kennwort\n");
  EXPECT_EQ(help.title, "Quarbel-Hilfe");
  EXPECT_EQ(help.Find(9000), 1u);
  EXPECT_EQ(help.Find(1), 0u);
  EXPECT_EQ(help.Find(42), 0u) << "an unknown number shows the contents";
}

// The help text that quarbel.scr carries is the Linux build's help file: both read the same
// topics from it, the password's (context 9000) among them.
TEST(HelpText, TheProgramsHelpHasTheLinuxBuildsTopics) {
  // The help file is expected in the folder of the built program.
  const std::optional<std::string> file = kernel_test::ReadBytes(
      (std::filesystem::path(QUARBEL_BINARY).parent_path() / "control.hlp").string());
  // Ends the test when the file cannot be read, since the lines below dereference the optional.
  ASSERT_TRUE(file);
  const HelpText help = ParseHelpText(*file);
  const platform::user::HelpFile linux = platform::user::ParseHelpFile(*file);
  EXPECT_EQ(help.title, linux.title);
  EXPECT_EQ(HeadsOf(help), HeadsOf(linux));
  // Find also answers 0 for a number it does not know, so the context of the topic found is
  // compared to prove that 9000 exists.
  EXPECT_EQ(help.topics[help.Find(9000)].context, 9000u);
}

}  // namespace
