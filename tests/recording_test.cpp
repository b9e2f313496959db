// What a recording writes of the walk: PNG frames and an animated WebP file that decode to the
// screens as the program showed them, the names of the frames that a recording removes, and the
// progress line.
#include <gtest/gtest.h>
#include <pty.h>
#include <stdlib.h>
#include <unistd.h>
#include <webp/demux.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/png.h"
#include "app/png_frames.h"
#include "app/progress.h"
#include "app/webp_animation.h"
#include "case_name.h"
#include "scenario.h"

namespace {

namespace fs = std::filesystem;
using platform::app::FrameWriter;

constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr int kTicks = 40;  // the picture a quarter in, the man through some of his steps

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class WalkRecording : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/quarbel-recording-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the walk for kTicks ticks and hands every frame, as it is shown, to the writer that
  // `open` makes, keeping a copy of each screen. False in the process that only waited for the
  // one that ran the program (whose checks count).
  bool Record(const std::function<std::unique_ptr<FrameWriter>()>& open) {
    scenario::Scenario s(kWidth, kHeight);
    std::unique_ptr<FrameWriter> writer;
    s.EveryFrame([&](int tick) {
      // Made here, in the process that runs the program, with the threads it starts.
      if (tick == 0) writer = open();
      ASSERT_TRUE(writer);
      screens_.push_back(s.Display().Shown());
      EXPECT_TRUE(writer->Add(kWidth, kHeight, s.Display().Shown().data()));
    });
    s.StopAfterTick(kTicks);
    s.Run("/s");
    if (!writer) return false;
    std::string error;
    EXPECT_TRUE(writer->Finish(error)) << error;
    EXPECT_EQ(writer->Written(), kTicks + 1);
    EXPECT_EQ(screens_.size(), static_cast<std::size_t>(kTicks + 1));
    return true;
  }

  fs::path dir_;
  std::vector<std::vector<std::uint32_t>> screens_;
};

TEST_F(WalkRecording, PngFramesAreTheScreensAsShownInRgb) {
  std::string error;
  if (!Record([&] { return platform::app::PngFrameFolder::Open(dir_ / "frames", error); })) {
    return;
  }
  for (int i = 0; i <= kTicks; ++i) {
    SCOPED_TRACE(i);
    const fs::path path = dir_ / "frames" / platform::app::FrameFileName(i);
    auto frame = platform::app::ReadPng(path, error);
    ASSERT_TRUE(frame) << error;
    ASSERT_EQ(frame->width, kWidth);
    ASSERT_EQ(frame->height, kHeight);
    EXPECT_TRUE(frame->pixels == screens_[i]);
    // The header: 8 bits per channel, colour type 2 (RGB, no alpha).
    const std::vector<std::uint8_t> bytes = ReadBytes(path);
    ASSERT_GT(bytes.size(), 26u);
    EXPECT_EQ(bytes[24], 8);
    EXPECT_EQ(bytes[25], 2);
  }
  EXPECT_FALSE(fs::exists(dir_ / "frames" / platform::app::FrameFileName(kTicks + 1)));
  // The walk has moved on between the first and the last frame.
  EXPECT_FALSE(screens_.front() == screens_.back());
}

TEST_F(WalkRecording, AnAnimationIsTheScreensAsShownEachForATickLoopingForever) {
  const fs::path path = dir_ / "walk.webp";
  std::string error;
  if (!Record([&] { return platform::app::WebpAnimation::Open(path, error); })) return;

  const std::vector<std::uint8_t> bytes = ReadBytes(path);
  WebPData data{bytes.data(), bytes.size()};
  WebPAnimDecoderOptions options;
  ASSERT_TRUE(WebPAnimDecoderOptionsInit(&options));
  options.color_mode = MODE_BGRA;  // as 32-bit words: ARGB
  std::unique_ptr<WebPAnimDecoder, void (*)(WebPAnimDecoder*)> decoder(
      WebPAnimDecoderNew(&data, &options), WebPAnimDecoderDelete);
  ASSERT_TRUE(decoder);
  WebPAnimInfo info;
  ASSERT_TRUE(WebPAnimDecoderGetInfo(decoder.get(), &info));
  EXPECT_EQ(info.canvas_width, static_cast<std::uint32_t>(kWidth));
  EXPECT_EQ(info.canvas_height, static_cast<std::uint32_t>(kHeight));
  EXPECT_EQ(info.frame_count, static_cast<std::uint32_t>(kTicks + 1));
  EXPECT_EQ(info.loop_count, 0u);
  for (int i = 0; WebPAnimDecoderHasMoreFrames(decoder.get()); ++i) {
    SCOPED_TRACE(i);
    ASSERT_LE(i, kTicks);
    std::uint8_t* canvas = nullptr;
    int timestamp = 0;  // when the frame ends
    ASSERT_TRUE(WebPAnimDecoderGetNext(decoder.get(), &canvas, &timestamp));
    EXPECT_EQ(timestamp, 55 * (i + 1));
    const auto* argb = reinterpret_cast<const std::uint32_t*>(canvas);
    std::vector<std::uint32_t> pixels(argb, argb + kWidth * kHeight);
    EXPECT_TRUE(
        std::all_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return p >> 24 == 0xFF; }));
    for (std::uint32_t& p : pixels) p &= 0x00FFFFFF;
    EXPECT_TRUE(pixels == screens_[i]);
  }
  // Nothing else is left in the folder: no temporary file.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

struct NameCase {
  const char* name;
  bool frame;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class FrameFileName : public testing::TestWithParam<NameCase> {};

// A recording into a folder removes the frames of an earlier one first: only files of exactly
// the names that it writes itself.
TEST_P(FrameFileName, IsOneThatARecordingWrites) {
  EXPECT_EQ(platform::app::IsFrameFileName(GetParam().name), GetParam().frame);
}

INSTANTIATE_TEST_SUITE_P(
    Names, FrameFileName,
    testing::Values(NameCase{"frame-0000.png", true}, NameCase{"frame-0130.png", true},
                    NameCase{"frame-9999.png", true}, NameCase{"frame-10000.png", true},
                    NameCase{"frame-123456.png", true}, NameCase{"frame-000.png", false},
                    NameCase{"frame-00001.png", false}, NameCase{"frame-.png", false},
                    NameCase{"frame-12a4.png", false}, NameCase{"frame--123.png", false},
                    NameCase{"frame-0001.PNG", false}, NameCase{"Frame-0001.png", false},
                    NameCase{"frame-0001.png.orig", false}, NameCase{"my-frame-0001.png", false},
                    NameCase{"frame-0001.webp", false}, NameCase{"frame 0001.png", false}),
    case_name::CaseName());

std::string ReadAvailable(int fd) {
  std::string text;
  char buffer[256];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof(buffer))) > 0) text.append(buffer, static_cast<size_t>(n));
  return text;
}

TEST(Progress, OnATerminalIsOneLineRedrawnInPlaceAndClearedAtTheEnd) {
  int terminal = -1;
  int user = -1;
  ASSERT_EQ(openpty(&terminal, &user, nullptr, nullptr, nullptr), 0);
  {
    platform::app::Progress progress(10, user);
    for (int done = 1; done <= 10; ++done) progress.Show(done);
  }
  // Read back without waiting: the terminal's end that a user would see.
  close(user);
  const std::string shown = ReadAvailable(terminal);
  close(terminal);
  EXPECT_EQ(shown.find('\n'), std::string::npos) << shown;
  EXPECT_EQ(shown.rfind("\rquarbel: 1 of 10 frames", 0), 0u) << shown;
  EXPECT_NE(shown.find("\rquarbel: 10 of 10 frames, "), std::string::npos) << shown;
  EXPECT_NE(shown.find(" frames/s"), std::string::npos) << shown;
  EXPECT_TRUE(shown.ends_with("\r\033[K")) << shown;
}

TEST(Progress, ElsewhereIsNotShown) {
  int pipe_[2];
  ASSERT_EQ(pipe(pipe_), 0);
  {
    platform::app::Progress progress(3, pipe_[1]);
    for (int done = 1; done <= 3; ++done) progress.Show(done);
  }
  close(pipe_[1]);
  EXPECT_EQ(ReadAvailable(pipe_[0]), "");
  close(pipe_[0]);
}

}  // namespace
