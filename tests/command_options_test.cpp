// The program's own options, run as the built binary: the recorder's frames, and what bad
// options get.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/png.h"
#include "base/exit_status.h"
#include "case_name.h"

namespace {

namespace fs = std::filesystem;

class ProgramRun : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/quarbel-options-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    std::ofstream(dir_ / "text.png") << "not a picture\n";
    ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0600), 0);
    WritePngHeader(dir_ / "huge.png", 12000, 12000);
    WritePngHeader(dir_ / "wide.png", 16385, 1);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The beginning of a PNG file of that size, as far as a reader needs to learn the size: the
  // header and the first bytes of the picture's data.
  static void WritePngHeader(const fs::path& path, std::uint32_t width, std::uint32_t height) {
    const auto bigEndian = [](std::uint32_t n) {
      return std::string{static_cast<char>(n >> 24), static_cast<char>(n >> 16),
                         static_cast<char>(n >> 8), static_cast<char>(n)};
    };
    const auto crc = [](const std::string& bytes) {
      std::uint32_t c = 0xFFFFFFFF;
      for (const unsigned char b : bytes) {
        c ^= b;
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320 & (0u - (c & 1)));
      }
      return ~c;
    };
    const auto chunk = [&](const std::string& typeAndData) {
      return bigEndian(static_cast<std::uint32_t>(typeAndData.size() - 4)) + typeAndData +
             bigEndian(crc(typeAndData));
    };
    const std::string rgba8(std::string("\x08\x06\x00\x00\x00", 5));  // no interlace
    std::ofstream(path, std::ios::binary)
        << "\x89PNG\r\n\x1A\n"
        << chunk("IHDR" + bigEndian(width) + bigEndian(height) + rgba8) << chunk("IDAT\x78\x9C");
  }

  // Runs the program with the arguments; its exit status, and its standard error in `err`.
  // Standard output goes to `out`.
  int Run(const std::string& arguments, std::string& err, const std::string& out = "/dev/null") {
    std::string command = "QUARBEL_WINDIR=" + (dir_ / "windows").string() + " " + QUARBEL_BINARY +
                          " " + arguments + " 2>" + (dir_ / "err").string() + " >" + out;
    int status = std::system(command.c_str());
    std::ifstream in(dir_ / "err");
    std::stringstream text;
    text << in.rdbuf();
    err = text.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path dir_;
};

TEST_F(ProgramRun, RecordsAFrameAfterShowingAndOneAfterEachTick) {
  std::string err;
  EXPECT_EQ(Run("--record " + (dir_ / "out").string() + " --frames 3 --size 320x200 /s", err), 0)
      << err;
  for (int i = 0; i <= 3; ++i) {
    char name[32];
    std::snprintf(name, sizeof(name), "frame-%04d.png", i);
    std::string error;
    auto picture = platform::app::ReadPng((dir_ / "out" / name).string(), error);
    ASSERT_TRUE(picture) << error;
    EXPECT_EQ(picture->width, 320);
    EXPECT_EQ(picture->height, 200);
  }
  EXPECT_FALSE(fs::exists(dir_ / "out" / "frame-0004.png"));
}

TEST_F(ProgramRun, TheDesktopPictureIsWhatTheSaverPullsBackIn) {
  std::vector<std::uint32_t> desktop(64 * 48, 0x00FF8000);
  ASSERT_TRUE(platform::app::WritePng((dir_ / "desk.png").string(), 64, 48, desktop.data()));
  std::string err;
  ASSERT_EQ(Run("--record " + (dir_ / "out").string() + " --frames 1 --size 64x48 --desktop " +
                    (dir_ / "desk.png").string() + " /s",
                err),
            0)
      << err;
  std::string error;
  auto frame = platform::app::ReadPng((dir_ / "out" / "frame-0001.png").string(), error);
  ASSERT_TRUE(frame) << error;
  // After one tick the picture's first 5 columns stand at the right edge.
  EXPECT_EQ(frame->pixels[10 * 64 + 63], 0x00FF8000u);
  EXPECT_EQ(frame->pixels[10 * 64 + 50], 0u);
}

// The built-in desktop and the walk on screens as small as one pixel, and on a narrow, tall one.
TEST_F(ProgramRun, EveryScreenSizeIsDrawn) {
  std::vector<std::pair<int, int>> sizes{{4, 4000}};
  for (int width = 1; width <= 20; ++width) {
    for (int height = 1; height <= 20; ++height) sizes.emplace_back(width, height);
  }
  for (auto [width, height] : sizes) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    SCOPED_TRACE(size);
    const fs::path out = dir_ / size;
    std::string err;
    ASSERT_EQ(Run("--record " + out.string() + " --frames 2 --size " + size + " /s", err), 0)
        << err;
    std::string error;
    auto frame = platform::app::ReadPng((out / "frame-0002.png").string(), error);
    ASSERT_TRUE(frame) << error;
    EXPECT_EQ(frame->width, width);
    EXPECT_EQ(frame->height, height);
  }
}

struct BadOptions {
  const char* arguments;
  const char* message;  // part of the first line on standard error
};

void PrintTo(const BadOptions& c, std::ostream* os) { *os << c.arguments; }

class BadOption : public ProgramRun, public testing::WithParamInterface<BadOptions> {};

TEST_P(BadOption, GetsAOneLineMessageTheUsageAndStatus2) {
  std::string err;
  std::string arguments = GetParam().arguments;
  for (std::size_t at; (at = arguments.find("DIR")) != std::string::npos;) {
    arguments.replace(at, 3, dir_.string());
  }
  EXPECT_EQ(Run(arguments, err), platform::kStatusUsage);
  std::string first = err.substr(0, err.find('\n'));
  EXPECT_EQ(first.rfind("quarbel: ", 0), 0u) << err;
  EXPECT_NE(first.find(GetParam().message), std::string::npos) << err;
  EXPECT_NE(err.find("usage: quarbel"), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(
    Options, BadOption,
    testing::Values(BadOptions{"--record DIR/o --size 0x480 /s", "--size"},
                    BadOptions{"--record DIR/o --size 640 /s", "--size"},
                    BadOptions{"--record DIR/o --size 640x-1 /s", "--size"},
                    BadOptions{"--record DIR/o --size 99999x480 /s", "--size"},
                    BadOptions{"--record DIR/o --size", "--size"},
                    BadOptions{"--record DIR/o --frames -1 /s", "--frames"},
                    BadOptions{"--record DIR/o --frames many /s", "--frames"},
                    BadOptions{"--record DIR/o --frames 12x /s", "--frames"},
                    BadOptions{"--record DIR/o --desktop DIR/missing.png /s", "cannot open"},
                    BadOptions{"--record DIR/o --desktop DIR/text.png /s", "not a PNG"},
                    // Refused before the picture's pixels are made.
                    BadOptions{"--record DIR/o --desktop DIR/huge.png /s",
                               "picture too large (12000x12000 pixels)"},
                    BadOptions{"--record DIR/o --desktop DIR/wide.png /s",
                               "picture too large (16385x1 pixels)"},
                    // Nothing but a regular file: a FIFO without a writer would wait forever.
                    BadOptions{"--record DIR/o --desktop DIR/fifo /s", "not a regular file"},
                    BadOptions{"--record DIR/o --desktop /dev/zero /s", "not a regular file"},
                    BadOptions{"--record DIR/o --desktop DIR /s", "not a regular file"},
                    BadOptions{"--record", "--record"},
                    BadOptions{"--frames 3 /s", "go with --record"},
                    BadOptions{"--x11 --wayland /s", "exclude each other"},
                    BadOptions{"--wayland --record DIR/o /s", "neither with --record"},
                    BadOptions{"--x11 --root", "nor with a hack's options"},
                    BadOptions{"--bogus /s", "unknown option --bogus"}),
    case_name::CaseName());

struct OutputCase {
  const char* arguments;
  const char* output;  // the beginning of what it prints
};

void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.arguments; }

class Output : public ProgramRun, public testing::WithParamInterface<OutputCase> {};

TEST_P(Output, IsPrintedWithStatus0) {
  std::string err;
  EXPECT_EQ(Run(GetParam().arguments, err, (dir_ / "out").string()), 0) << err;
  std::ifstream in(dir_ / "out");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str().rfind(GetParam().output, 0), 0u) << text.str();
  EXPECT_EQ(text.str().back(), '\n');
  EXPECT_EQ(err, "");
}

TEST_P(Output, ThatCannotBeWrittenGivesAMessageAndStatus2) {
  std::string err;
  EXPECT_EQ(Run(GetParam().arguments, err, "/dev/full"), platform::kStatusUsage);
  EXPECT_EQ(err, "quarbel: cannot write to standard output\n");
}

INSTANTIATE_TEST_SUITE_P(Options, Output,
                         testing::Values(OutputCase{"--help", "usage: quarbel"},
                                         OutputCase{"--version", "quarbel 1.0: module "}));

}  // namespace
