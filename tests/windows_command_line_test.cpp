// The Windows build's reading of the command lines with which Windows starts a screen saver
// (win32/command_line.cpp, compiled here as it is there).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_name.h"
#include "command_line.h"

namespace {

using win16::CommandLine;
using win16::ParseCommandLine;
using Kind = CommandLine::Kind;

struct LineCase {
  const char* name;
  std::string line;
  Kind kind;
  std::string saverLine;  // what the saver's WinMain gets
  std::uintptr_t window = 0;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class ScreenSaverLines : public testing::TestWithParam<LineCase> {};

TEST_P(ScreenSaverLines, AreReadAsWindowsMeansThem) {
  const LineCase& c = GetParam();
  const CommandLine parsed = ParseCommandLine(c.line);
  EXPECT_EQ(parsed.kind, c.kind);
  EXPECT_EQ(parsed.saverLine, c.saverLine);
  EXPECT_EQ(parsed.window, c.window);
  EXPECT_EQ(parsed.problem, "");
}

INSTANTIATE_TEST_SUITE_P(
    Windows, ScreenSaverLines,
    testing::Values(
        // The lines that the saver reads itself go to it as they stand, without the blanks
        // around them.
        LineCase{"Empty", "", Kind::kSaver, ""}, LineCase{"Saver", "/s", Kind::kSaver, "/s"},
        LineCase{"SaverInBlanks", " \t-S  ", Kind::kSaver, "-S"},
        LineCase{"ConfigureWithoutWindow", "/c", Kind::kSaver, "/c"},
        LineCase{"ConfigureInCapitals", "/C", Kind::kSaver, "/C"},
        LineCase{"AnotherSwitch", "/x 12", Kind::kSaver, "/x 12"},
        LineCase{"ALetterWithoutSwitch", "p 12", Kind::kSaver, "p 12"},
        LineCase{"ALongerWord", "/cx:12", Kind::kSaver, "/cx:12"},
        LineCase{"ASlashAlone", "/", Kind::kSaver, "/"},
        // The settings owned by a window, the window after a colon or blanks.
        LineCase{"ConfigureWithColon", "/c:1234", Kind::kConfigure, "/c", 1234},
        LineCase{"ConfigureWithBlank", "-C 1234", Kind::kConfigure, "/c", 1234},
        LineCase{"ConfigureWithTab", "/c\t77  ", Kind::kConfigure, "/c", 77},
        // The preview, which is the saver in a window, and the change of password, which the
        // saver does not read.
        LineCase{"Preview", "/p 5678", Kind::kPreview, "/s", 5678},
        LineCase{"PreviewWithColon", "/P:5678", Kind::kPreview, "/s", 5678},
        LineCase{"PreviewOfALargeHandle", "/p 4294967296", Kind::kPreview, "/s", 4294967296u},
        LineCase{"ChangePassword", "/a 42", Kind::kChangePassword, "", 42},
        LineCase{"ChangePasswordWithDash", "-A:42", Kind::kChangePassword, "", 42}),
    case_name::CaseName());

// A switch that needs a window and names none is refused with a message that quotes the line.
TEST(ScreenSaverLines, ASwitchWithoutAWindowIsBad) {
  struct Bad {
    std::string line;
    std::string quoted;  // as the message quotes it, without the blanks around it
  };
  for (const Bad& bad :
       {Bad{"/c:", "\"/c:\""}, Bad{"/c:garbage", "\"/c:garbage\""}, Bad{"/c:12x", "\"/c:12x\""},
        Bad{"/p", "\"/p\""}, Bad{"/p ", "\"/p\""}, Bad{"/p 0", "\"/p 0\""},
        Bad{"/p -5", "\"/p -5\""}, Bad{"/p +5", "\"/p +5\""}, Bad{"/p 0x10", "\"/p 0x10\""},
        Bad{"/p 99999999999999999999999", "\"/p 99999999999999999999999\""}, Bad{"/a", "\"/a\""},
        Bad{"/a x", "\"/a x\""}, Bad{" -A: ", "\"-A:\""}}) {
    SCOPED_TRACE(bad.line);
    const CommandLine parsed = ParseCommandLine(bad.line);
    EXPECT_EQ(parsed.kind, Kind::kBad);
    EXPECT_EQ(parsed.window, 0u);
    EXPECT_TRUE(parsed.problem.starts_with(bad.quoted + " names no window")) << parsed.problem;
  }
}

}  // namespace
