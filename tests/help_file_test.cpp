// The help file format: topics and their paragraphs, and what damaged or odd files give; where
// the help engine looks for a file.
#include "user/help/help_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "case_name.h"
#include "kernel_test_support.h"
#include "temp_dir.h"

namespace {

using platform::user::HelpFile;
using platform::user::HelpFileCandidates;
using platform::user::HelpParagraph;
using platform::user::HelpTopic;
using platform::user::kMaxHelpFileSize;
using platform::user::ParseHelpFile;
using platform::user::ReadHelpFile;
using Kind = HelpParagraph::Kind;
using namespace std::string_literals;

// The marker and target have defaults because only steps carry a marker such as "12." and only
// jumps a target; a parsed paragraph of another kind must hold an empty marker and 0 to compare
// equal.
HelpParagraph Para(Kind kind, std::string text, std::string marker = {}, std::uint32_t target = 0) {
  HelpParagraph p;
  p.kind = kind;
  p.text = std::move(text);
  p.marker = std::move(marker);
  p.target = target;
  return p;
}
HelpParagraph Text(std::string text) { return Para(Kind::kText, std::move(text)); }

struct ParseCase {
  const char* name;
  std::string text;
  HelpFile expected;
};

// GoogleTest finds this function by argument-dependent lookup and prints the case's name in its
// messages instead of the object's bytes.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class HelpFileParse : public testing::TestWithParam<ParseCase> {};

TEST_P(HelpFileParse, GivesTheTopics) {
  const HelpFile file = ParseHelpFile(GetParam().text);
  EXPECT_EQ(file.title, GetParam().expected.title);
  // The counts are asserted, not just expected, because the loops below index the expected lists
  // by the parsed ones' sizes.
  ASSERT_EQ(file.topics.size(), GetParam().expected.topics.size());
  for (size_t i = 0; i < file.topics.size(); ++i) {
    const HelpTopic& got = file.topics[i];
    const HelpTopic& want = GetParam().expected.topics[i];
    EXPECT_EQ(got.context, want.context) << "topic " << i;
    EXPECT_EQ(got.title, want.title) << "topic " << i;
    ASSERT_EQ(got.paragraphs.size(), want.paragraphs.size()) << "topic " << i;
    for (size_t k = 0; k < got.paragraphs.size(); ++k) {
      EXPECT_EQ(got.paragraphs[k], want.paragraphs[k])
          << "topic " << i << ", paragraph " << k << ": \"" << got.paragraphs[k].text << "\"";
    }
  }
}

// A line end within a paragraph becomes one blank and an empty line ends the paragraph:
// "Eins\nzwei\n\nDrei" gives "Eins zwei" and "Drei". A comment line does not end it, but an
// unknown command does, so ":fett x" parts "eins zwei" from "drei". Topic 4294967295 is the
// largest number that 32 bits hold; 4294967296 is skipped with its text. The s suffix keeps the
// zero bytes inside a literal, which would otherwise end there. The "e" after \xDF is written \x65
// because a plain "e" would be read as a further hex digit.
INSTANTIATE_TEST_SUITE_P(
    Texts, HelpFileParse,
    testing::Values(
        ParseCase{"TitleTopicsAndParagraphs",
                  ":title Quarbel-Hilfe\n:topic 1 Inhalt\nEins\nzwei\n\nDrei\n"
                  ":topic 9000 Kennwort einstellen\nText",
                  {"Quarbel-Hilfe",
                   {{1, "Inhalt", {Text("Eins zwei"), Text("Drei")}},
                    {9000, "Kennwort einstellen", {Text("Text")}}}}},
        ParseCase{"CrLfLineEndsAndBlanksAround",
                  ":title  T \r\n:topic  7   Titel  \r\n  a  \r\n b\r\n\r\n",
                  {"T", {{7, "Titel", {Text("a b")}}}}},
        ParseCase{"HeadingsListsStepsAndJumps",
                  ":topic 5 T\n:heading Kopf\n- eins\nweiter\n- zwei\n1. Schritt\n12. noch einer\n"
                  "nach dem Schritt\n:jump 9000 Kennwort einstellen\nDanach\n",
                  {"",
                   {{5,
                     "T",
                     {Para(Kind::kHeading, "Kopf"), Para(Kind::kBullet, "eins weiter"),
                      Para(Kind::kBullet, "zwei"), Para(Kind::kStep, "Schritt", "1."),
                      Para(Kind::kStep, "noch einer nach dem Schritt", "12."),
                      Para(Kind::kJump, "Kennwort einstellen", "", 9000), Text("Danach")}}}}},
        ParseCase{"NotQuiteListsOrSteps",
                  ":topic 1 T\n-eins\n1.5 Liter\n1234. Zahl\n",
                  {"", {{1, "T", {Text("-eins 1.5 Liter 1234. Zahl")}}}}},
        ParseCase{"TextBeforeTheFirstTopicIsSkipped",
                  "verirrt\n- auch\n:heading nein\n:jump 1 nein\n:topic 1 A\nja\n",
                  {"", {{1, "A", {Text("ja")}}}}},
        ParseCase{"CommentsAndUnknownCommandsAreSkipped",
                  ":topic 1 A\n; Kommentar\neins\n; noch einer\nzwei\n:fett x\ndrei\n:heading\n"
                  ":jump nein Text\n:jump 2\n",
                  {"", {{1, "A", {Text("eins zwei"), Text("drei")}}}}},
        ParseCase{"BadOrRepeatedNumbersSkipTheirTopic",
                  ":topic x Buchstabe\nweg\n:topic -1 Negativ\nweg\n:topic +3 Plus\nweg\n"
                  ":topic 4294967296 Zu gross\nweg\n:topic 4294967295 Groesste\nda\n"
                  ":topic\nweg\n:topic 2 Erste\nda\n:topic 2 Zweite\nweg\n",
                  {"", {{4294967295u, "Groesste", {Text("da")}}, {2, "Erste", {Text("da")}}}}},
        ParseCase{"ControlCharactersReadAsBlanks",
                  ":topic 1 A\x01\nx\0y\tz\x7F\n"s,
                  {"", {{1, "A", {Text("x y z")}}}}},
        ParseCase{"WindowsAnsiStaysAsItIs",
                  ":topic 1 \xC4nderung\n\x84Gr\xFC\xDF\x65\x93 \x95\n",
                  {"", {{1, "\xC4nderung", {Text("\x84Gr\xFC\xDF\x65\x93 \x95")}}}}},
        ParseCase{"TopicWithoutTitleOrText", ":topic 3\n", {"", {{3, "", {}}}}},
        ParseCase{"Empty", "", {}}, ParseCase{"NoLineEndsAtAll", std::string(5000, 'x'), {}},
        ParseCase{"Binary", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR"s, {}}),
    case_name::CaseName());

// The contents topic is the first in the file, 20 here, not the one with the lowest number. Both
// lookups return null when there is nothing to find, so callers have to check.
TEST(HelpFile, FindsTopicsByNumberAndTheFirstIsTheContents) {
  const HelpFile file = ParseHelpFile(":topic 20 B\n:topic 10 A\n");
  ASSERT_NE(file.Find(10), nullptr);
  EXPECT_EQ(file.Find(10)->title, "A");
  EXPECT_EQ(file.Find(30), nullptr);
  ASSERT_NE(file.Contents(), nullptr);
  EXPECT_EQ(file.Contents()->context, 20u);
  EXPECT_EQ(ParseHelpFile("").Contents(), nullptr);
}

TEST(HelpFile, ManyTopicsAndLongLinesAreRead) {
  std::string text;
  for (int i = 0; i < 20000; ++i) text += ":topic " + std::to_string(i) + " T\nx\n";
  text += ":topic 99999 Lang\n" + std::string(100000, 'w') + "\n";
  const HelpFile file = ParseHelpFile(text);
  // The loop writes topics 0 to 19999 and the line after it adds 99999, which makes 20001. The
  // single word of 100000 letters has to come back whole, in one paragraph.
  EXPECT_EQ(file.topics.size(), 20001u);
  ASSERT_NE(file.Find(99999), nullptr);
  EXPECT_EQ(file.Find(99999)->paragraphs.at(0).text.size(), 100000u);
}

class HelpFileRead : public testing::Test {
 protected:
  test_support::TempDir dir_;
  // Only names the file; until a test writes it, nothing exists at this path.
  std::string Path() const { return dir_ / "control.hlp"; }
};

TEST_F(HelpFileRead, ReadsAFileUpToTheLimit) {
  std::string text = ":topic 9000 Kennwort\n";
  // Subtracting the first line's length makes the file exactly kMaxHelpFileSize bytes long, the
  // largest size that is still read.
  text += std::string(kMaxHelpFileSize - text.size(), 'a');
  kernel_test::WriteBytes(Path(), text);
  auto file = ReadHelpFile(Path());
  ASSERT_TRUE(file.has_value());
  EXPECT_NE(file->Find(9000), nullptr);
}

TEST_F(HelpFileRead, ALargerFileIsNotRead) {
  std::string text = ":topic 9000 Kennwort\n";
  // One byte over the limit. The topic at the start is well formed, so only the size can be the
  // reason for the refusal.
  text += std::string(kMaxHelpFileSize + 1 - text.size(), 'a');
  kernel_test::WriteBytes(Path(), text);
  EXPECT_FALSE(ReadHelpFile(Path()).has_value());
}

// Three cases: nothing at the path, a directory, and a FIFO. Opening a FIFO for reading normally
// waits for a writer, and none ever comes here, so a reader that simply opened it would hang the
// test.
TEST_F(HelpFileRead, WhatIsNoRegularFileIsNotRead) {
  EXPECT_FALSE(ReadHelpFile(Path()).has_value());
  ASSERT_EQ(mkdir(Path().c_str(), 0700), 0);
  EXPECT_FALSE(ReadHelpFile(Path()).has_value());
  const std::string fifo = dir_ / "fifo.hlp";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(ReadHelpFile(fifo).has_value());
}

TEST_F(HelpFileRead, AnUnreadableFileIsNotRead) {
  kernel_test::WriteBytes(Path(), ":topic 1 A\n");
  chmod(Path().c_str(), 0);
  const std::string path = Path();
  // Mode 0 does not keep the superuser from reading, so the attempt is handed to AsOrdinaryUser;
  // run directly as root, the test would fail.
  EXPECT_TRUE(kernel_test::AsOrdinaryUser(dir_.path(),
                                          [&path] { return !ReadHelpFile(path).has_value(); }));
}

TEST(HelpFileSearch, ABareNameIsLookedForInTheWindowsDirectoryThenBesideTheProgram) {
  kernel_test::ScopedEnv windir("QUARBEL_WINDIR", "/tmp/windir");
  // The program's directory is taken from the running test binary, so the expected paths hold in
  // whatever build directory it stands. The paths are compared as text, hence the ".." stays
  // unresolved in the third one.
  const std::string exe = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
  EXPECT_EQ(HelpFileCandidates("control.hlp"),
            (std::vector<std::string>{"/tmp/windir/control.hlp", exe + "/control.hlp",
                                      exe + "/../share/quarbel/control.hlp"}));
}

// One slash anywhere is enough: the relative "help/control.hlp" also gives just itself and is not
// joined to the Windows directory. An empty name gives no candidates at all.
TEST(HelpFileSearch, ANameWithASlashIsUsedAsItIs) {
  kernel_test::ScopedEnv windir("QUARBEL_WINDIR", "/tmp/windir");
  EXPECT_EQ(HelpFileCandidates("/opt/help/control.hlp"),
            std::vector<std::string>{"/opt/help/control.hlp"});
  EXPECT_EQ(HelpFileCandidates("help/control.hlp"), std::vector<std::string>{"help/control.hlp"});
  EXPECT_TRUE(HelpFileCandidates("").empty());
}

}  // namespace
