// The module definition that the program carries, and the parser that reads it.
#include "kernel/module_definition.h"

#include <gtest/gtest.h>

namespace {

using platform::kernel::ModuleDefinition;
using platform::kernel::ParseModuleDefinition;
using platform::kernel::ProgramModuleDefinition;

TEST(ModuleDefinition, TheProgramsOwn) {
  const ModuleDefinition& def = ProgramModuleDefinition();
  EXPECT_EQ(def.name, "QOMBIX");
  EXPECT_EQ(def.description, "SCRNSAVE :Quarbel ");
  EXPECT_EQ(def.heapSize, 4096);
  EXPECT_EQ(def.stackSize, 5120);
  const std::vector<std::pair<std::string, int>> expected = {
      {"SCREENSAVERPROC", 1},
      {"SCREENSAVERCONFIGUREDIALOG", 2},
      {"ARROWCONTROLPROC", 3},
      {"DLGCHANGEPASSWORD", 4},
      {"DLGGETPASSWORD", 5},
      {"DLGINVALIDPASSWORD", 6},
      {"HELPMESSAGEFILTERHOOKFUNCTION", 7},
  };
  // The sizes must agree before the loop, which indexes def.exports up to expected.size(); the
  // exports are compared in the order in which they stand.
  ASSERT_EQ(def.exports.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(def.exports[i].name, expected[i].first);
    EXPECT_EQ(def.exports[i].ordinal, expected[i].second);
  }
}

TEST(ModuleDefinition, ParsesTheFormsOfTheStatements) {
  const ModuleDefinition def = ParseModuleDefinition(
      "; a comment\r\n"
      "name   Demo WINDOWAPI\r\n"
      "Description \"A ; \"\"B\"\r\n"
      "EXETYPE WINDOWS\r\n"
      "heapsize 0x400 ; hexadecimal\r\n"
      "STACKSIZE 8192\r\n"
      "EXPORTS First @1\r\n"
      "  Second=Internal @ 12 RESIDENTNAME\r\n"
      "\r\n"
      "  ; a comment among the exports\r\n"
      "  Third\r\n"
      "IMPORTS Other.Thing\r\n");
  EXPECT_EQ(def.name, "Demo");
  // The semicolon inside the quotes starts no comment, and the next double quote ends the text: a
  // doubled quote is not read as one quote character, so the B is dropped.
  EXPECT_EQ(def.description, "A ; ");
  EXPECT_EQ(def.heapSize, 0x400);
  EXPECT_EQ(def.stackSize, 8192);
  // The blank line and the comment do not end the list of exports, but IMPORTS does, so
  // Other.Thing is not counted.
  ASSERT_EQ(def.exports.size(), 3u);
  EXPECT_EQ(def.exports[0].name, "First");
  EXPECT_EQ(def.exports[0].ordinal, 1);
  // For Second=Internal the name before the '=' is kept, and a blank may stand between '@' and its
  // number.
  EXPECT_EQ(def.exports[1].name, "Second");
  EXPECT_EQ(def.exports[1].ordinal, 12);
  EXPECT_EQ(def.exports[2].name, "Third");
  // 0 stands for an export without an ordinal.
  EXPECT_EQ(def.exports[2].ordinal, 0);
}

TEST(ModuleDefinition, MissingOrMalformedStaysEmpty) {
  const ModuleDefinition empty = ParseModuleDefinition("");
  EXPECT_EQ(empty.name, "");
  EXPECT_EQ(empty.heapSize, 0);
  EXPECT_TRUE(empty.exports.empty());
  // Sizes that are no usable number, "lots" and -5, leave 0; a quote without its partner takes the
  // rest of the line; "@ =" adds no export.
  const ModuleDefinition odd =
      ParseModuleDefinition("NAME\nDESCRIPTION 'unclosed\nHEAPSIZE lots\nSTACKSIZE -5\n@ =\n");
  EXPECT_EQ(odd.name, "");
  EXPECT_EQ(odd.description, "unclosed");
  EXPECT_EQ(odd.heapSize, 0);
  EXPECT_EQ(odd.stackSize, 0);
  EXPECT_TRUE(odd.exports.empty());
}

}  // namespace
