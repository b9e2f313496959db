// The program's own options, run as the built binary: the recorder's frames, and what bad
// options get.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/png.h"
#include "app/png_frames.h"
#include "base/exit_status.h"
#include "case_name.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The text with each DIR replaced by the test's folder.
std::string WithDir(std::string text, const fs::path& dir) {
  for (std::size_t at; (at = text.find("DIR")) != std::string::npos;) {
    text.replace(at, 3, dir.string());
  }
  return text;
}

std::set<fs::path> Entries(const fs::path& dir) {
  return {fs::directory_iterator(dir), fs::directory_iterator()};
}

class ProgramRun : public testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(dir_ / "text.png") << "not a picture\n";
    ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0600), 0);
    WritePngHeader(dir_ / "huge.png", 12000, 12000);
    WritePngHeader(dir_ / "wide.png", 16385, 1);
  }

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
  // Standard output goes to `out`. `wrapper` is a command that runs it, such as prlimit.
  int Run(const std::string& arguments, std::string& err, const std::string& out = "/dev/null",
          const std::string& wrapper = "") {
    std::string command = "QUARBEL_WINDIR=" + (dir_ / "windows").string() + " " + wrapper + " " +
                          QUARBEL_BINARY + " " + arguments + " 2>" + (dir_ / "err").string() +
                          " >" + out;
    int status = std::system(command.c_str());
    std::ifstream in(dir_ / "err");
    std::stringstream text;
    text << in.rdbuf();
    err = text.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  test_support::TempDir dir_;
};

TEST_F(ProgramRun, RecordsAFrameAfterShowingAndOneAfterEachTick) {
  std::string err;
  EXPECT_EQ(Run("--record " + (dir_ / "out").string() + " --frames 3 --size 320x200 /s", err), 0)
      << err;
  EXPECT_EQ(err, "");  // no progress where standard error is no terminal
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

// The configuration dialog has no timer: its frames come one every timer tick of the clock all
// the same, and the recording ends after them.
TEST_F(ProgramRun, RecordsADialogWithoutATimerTickByTick) {
  std::string err;
  EXPECT_EQ(Run("--record " + (dir_ / "out").string() + " --frames 2 /c", err), 0) << err;
  for (const char* name : {"frame-0000.png", "frame-0001.png", "frame-0002.png"}) {
    EXPECT_TRUE(fs::exists(dir_ / "out" / name)) << name;
  }
  EXPECT_FALSE(fs::exists(dir_ / "out" / "frame-0003.png"));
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

// At scale 2 each step of 5 pixels of the program's brings in 10 of the desktop's, each of its
// own, not in blocks: after the first tick (the second step) 20 of them stand at the right.
TEST_F(ProgramRun, AtScale2TheDesktopComesInByTenOfItsOwnPixels) {
  std::vector<std::uint32_t> desktop(64 * 48);
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64; ++x) desktop[y * 64 + x] = (x + y) % 2 ? 0xFFFFFF : 0x0000FF | x << 8;
  }
  ASSERT_TRUE(platform::app::WritePng((dir_ / "desk.png").string(), 64, 48, desktop.data()));
  std::string err;
  ASSERT_EQ(Run("--record " + (dir_ / "out").string() + " --frames 1 --size 64x48 --scale 2 " +
                    "--desktop " + (dir_ / "desk.png").string() + " /s",
                err),
            0)
      << err;
  std::string error;
  auto frame = platform::app::ReadPng((dir_ / "out" / "frame-0001.png").string(), error);
  ASSERT_TRUE(frame) << error;
  ASSERT_EQ(std::vector<int>({frame->width, frame->height}), std::vector<int>({64, 48}));
  for (int y = 0; y < 48; ++y) {
    for (int x = 44; x < 64; ++x) {
      ASSERT_EQ(frame->pixels[y * 64 + x], desktop[y * 64 + x - 44]) << x << "," << y;
    }
  }
  EXPECT_EQ(frame->pixels[10 * 64 + 43], 0u);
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

TEST_F(ProgramRun, RecordsTheWalkAsOneAnimationForANameEndingInWebp) {
  std::string err;
  ASSERT_EQ(Run("--record " + (dir_ / "Walk.WebP").string() + " --frames 3 --size 32x24 /s", err),
            0)
      << err;
  std::ifstream in(dir_ / "Walk.WebP", std::ios::binary);
  char header[16] = {};
  in.read(header, sizeof(header));
  EXPECT_EQ(std::string(header, 4), "RIFF");
  EXPECT_EQ(std::string(header + 8, 8), "WEBPVP8X");  // the extended format, as animations are
}

TEST_F(ProgramRun, RecordingIntoAFolderFirstRemovesTheFramesOfAnEarlierOne) {
  const fs::path out = dir_ / "out";
  std::string err;
  ASSERT_EQ(Run("--record " + out.string() + " --frames 5 --size 32x24 /s", err), 0) << err;
  std::ofstream(out / "frame-10000.png") << "a frame of a long recording\n";
  // Files that only look like frames stay.
  const std::set<std::string> others{"frame-001.png",  "frame-00001.png", "frame-0001.png.orig",
                                     "frame-0001.PNG", "Frame-0001.png",  "notes.txt"};
  for (const std::string& name : others) std::ofstream(out / name) << "kept\n";
  ASSERT_EQ(Run("--record " + out.string() + " --frames 2 --size 32x24 /s", err), 0) << err;
  std::set<std::string> expected = others;
  expected.insert({"frame-0000.png", "frame-0001.png", "frame-0002.png"});
  std::set<std::string> names;
  for (const fs::path& entry : Entries(out)) names.insert(entry.filename());
  EXPECT_EQ(names, expected);
}

// A picture of noise, which deflate cannot make smaller: the frames grow with every tick as it
// slides in.
void WriteNoise(const fs::path& path, int width, int height) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  std::uint32_t state = 12345;
  for (std::uint32_t& p : pixels) p = (state = state * 1664525u + 1013904223u) >> 8;
  ASSERT_TRUE(platform::app::WritePng(path.string(), width, height, pixels.data()));
}

// A disk that fills up halfway: beyond a file-size limit a write fails as on a full disk (with
// SIGXFSZ ignored, as a full disk sends no signal).
constexpr char kFullDisk[] = "env --ignore-signal=XFSZ prlimit --fsize=4000 --";

TEST_F(ProgramRun, AFullDiskEndsARecordingOfFramesWithTheFramesWrittenUpToThere) {
  WriteNoise(dir_ / "noise.png", 64, 48);
  const fs::path out = dir_ / "out";
  std::string err;
  ASSERT_EQ(Run("--record " + out.string() + " --frames 20 --size 64x48 --desktop " +
                    (dir_ / "noise.png").string() + " /s",
                err, "/dev/null", kFullDisk),
            platform::kStatusUsage);
  int written = 0;
  while (fs::exists(out / platform::app::FrameFileName(written))) ++written;
  ASSERT_GT(written, 0);
  ASSERT_LT(written, 21);
  EXPECT_EQ(err, "quarbel: cannot write " + (out / platform::app::FrameFileName(written)).string() +
                     ": File too large\n");
  // Each frame there is whole; none after the one that failed.
  for (int i = 0; i < written; ++i) {
    std::string error;
    EXPECT_TRUE(platform::app::ReadPng((out / platform::app::FrameFileName(i)).string(), error))
        << error;
  }
  EXPECT_EQ(Entries(out).size(), static_cast<std::size_t>(written));
}

TEST_F(ProgramRun, AFullDiskLeavesNoAnimationAndKeepsTheOneThatWasThere) {
  WriteNoise(dir_ / "noise.png", 64, 48);
  std::ofstream(dir_ / "walk.webp") << "an earlier walk\n";
  const std::set<fs::path> before = Entries(dir_.path());
  std::string err;
  ASSERT_EQ(Run("--record " + (dir_ / "walk.webp").string() + " --frames 20 --size 64x48 " +
                    "--desktop " + (dir_ / "noise.png").string() + " /s",
                err, "/dev/null", kFullDisk),
            platform::kStatusUsage);
  EXPECT_EQ(err, "quarbel: cannot write " + (dir_ / "walk.webp").string() + ": File too large\n");
  std::ifstream in(dir_ / "walk.webp");
  std::string kept;
  std::getline(in, kept);
  EXPECT_EQ(kept, "an earlier walk");
  std::set<fs::path> after = Entries(dir_.path());
  after.erase(dir_ / "windows");
  after.erase(dir_ / "err");
  EXPECT_EQ(after, before);
}

struct UnwritableCase {
  const char* target;
  const char* message;  // the one line on standard error, with DIR for the test's folder
};

void PrintTo(const UnwritableCase& c, std::ostream* os) { *os << c.target; }

class UnwritableRecording : public ProgramRun,
                            public testing::WithParamInterface<UnwritableCase> {};

// Where nothing can be written, the program does not start: one line says why, without the
// usage, since the options are right. The read-only folder counts for an ordinary user only.
TEST_P(UnwritableRecording, GetsOneLineAndStatus2AndMakesNothing) {
  fs::create_directory(dir_ / "read-only");
  fs::create_directory(dir_ / "windows");
  fs::permissions(dir_.path(),
                  fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  fs::permissions(dir_ / "windows", fs::perms::all);
  fs::permissions(dir_ / "read-only", fs::perms::owner_read | fs::perms::owner_exec |
                                          fs::perms::others_read | fs::perms::others_exec);
  const std::string asUser =
      geteuid() == 0 ? "setpriv --reuid=nobody --regid=nogroup --clear-groups --" : "";
  std::string err;
  EXPECT_EQ(Run("--record " + WithDir(GetParam().target, dir_.path()) + " --frames 3 /s", err,
                "/dev/null", asUser),
            platform::kStatusUsage);
  EXPECT_EQ(err, WithDir(GetParam().message, dir_.path()) + "\n");
  EXPECT_TRUE(fs::is_empty(dir_ / "read-only"));
  EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

INSTANTIATE_TEST_SUITE_P(
    Places, UnwritableRecording,
    testing::Values(
        UnwritableCase{"DIR/missing/walk.webp",
                       "quarbel: cannot write DIR/missing/walk.webp: No such file or directory"},
        UnwritableCase{"DIR/read-only/walk.webp",
                       "quarbel: cannot write DIR/read-only/walk.webp: Permission denied"},
        UnwritableCase{"DIR/read-only",
                       "quarbel: cannot write DIR/read-only/frame-0000.png: Permission denied"},
        UnwritableCase{"DIR/read-only/frames",
                       "quarbel: cannot make the folder DIR/read-only/frames: Permission denied"},
        UnwritableCase{"DIR/text.png/frames",
                       "quarbel: cannot make the folder DIR/text.png/frames: Not a directory"}),
    case_name::CaseName());

struct BadOptions {
  const char* arguments;
  const char* message;  // part of the first line on standard error
};

void PrintTo(const BadOptions& c, std::ostream* os) { *os << c.arguments; }

class BadOption : public ProgramRun, public testing::WithParamInterface<BadOptions> {};

TEST_P(BadOption, GetsAOneLineMessageTheUsageAndStatus2) {
  std::string err;
  EXPECT_EQ(Run(WithDir(GetParam().arguments, dir_.path()), err), platform::kStatusUsage);
  std::string first = err.substr(0, err.find('\n'));
  EXPECT_EQ(first.rfind("quarbel: ", 0), 0u) << err;
  EXPECT_NE(first.find(WithDir(GetParam().message, dir_.path())), std::string::npos) << err;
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
                    BadOptions{"--record DIR/o --frames 0 /s", "--frames"},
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
                    BadOptions{"--record '' /s", "--record needs a folder or a FILE.webp"},
                    // A name with another extension than .webp is no folder to be made.
                    BadOptions{"--record DIR/walk.gif /s", "not DIR/walk.gif"},
                    BadOptions{"--record DIR/walk.webp.png /s", "not DIR/walk.webp.png"},
                    BadOptions{"--record DIR/text.png /s", "not DIR/text.png"},
                    BadOptions{"--frames 3 /s", "go with --record"},
                    BadOptions{"--x11 --wayland /s", "exclude each other"},
                    BadOptions{"--wayland --record DIR/o /s", "neither with --record"},
                    BadOptions{"--x11 --root", "nor with a hack's options"},
                    BadOptions{"--scale 0 /s", "--scale needs a whole number from 1 to 4, not 0"},
                    BadOptions{"--scale 5 /s", "--scale needs a whole number from 1 to 4, not 5"},
                    BadOptions{"--scale x /s", "--scale needs a whole number from 1 to 4, not x"},
                    BadOptions{"--record DIR/o --scale", "--scale needs a whole number"},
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
