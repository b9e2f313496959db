// What a step of the walk costs, beside the floor of copying the bytes that it writes to the
// screen, at three screen sizes; what the colour-keyed drawing of a frame costs beside copying
// the frame; and the peak memory of a recording at 1920x1080, as PNG frames and as an animation.
//
// Each screen size runs the saver in a process of its own: the program's state is set up once
// per process, as it is for a real run.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/builtin_desktop.h"
#include "app/session.h"
#include "display/headless/headless_display.h"
#include "skeleton.h"
#include "trakko.h"
#include "user/frame_observer.h"
#include "user/message_queue.h"

namespace {

constexpr int kFrameWidth = 168;
constexpr int kFrameHeight = 189;

int g_width;
int g_height;

// One step: the saver's own handling of a timer tick.
void BM_Step(benchmark::State& state) {
  for (auto _ : state) SendMessage(hMainWindow, WM_TIMER, 200, 0);
  state.SetItemsProcessed(state.iterations());
}

// The floor of a step: copying the bytes that the step writes to the screen, averaged over a
// pass (the picture strip every step, the frame in three steps of four).
void BM_StepFloor(benchmark::State& state) {
  std::vector<std::uint32_t> from(static_cast<size_t>(g_width) * g_height, 0x123456);
  std::vector<std::uint32_t> to(from.size());
  int ic = g_width;
  for (auto _ : state) {
    ic -= 5;
    if (ic < 0) ic = g_width - 5;
    for (int y = 0; y < g_height; ++y) {
      std::memcpy(&to[static_cast<size_t>(y) * g_width + ic],
                  &from[static_cast<size_t>(y) * g_width], static_cast<size_t>(g_width - ic) * 4);
    }
    if (ic % 4 != 0) {
      for (int y = 0; y < kFrameHeight && y < g_height; ++y) {
        std::memcpy(&to[static_cast<size_t>(y) * g_width], &from[static_cast<size_t>(y) * g_width],
                    static_cast<size_t>(std::min(kFrameWidth, g_width)) * 4);
      }
    }
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}

void BM_DrawTransparentBitmap(benchmark::State& state) {
  HDC hdc = GetDC(hMainWindow);
  HBITMAP frame = LoadBitmap((HINSTANCE)GetWindowWord(hMainWindow, GWW_HINSTANCE), "TRAKKO");
  for (auto _ : state) {
    DrawTransparentBitmap(hdc, frame, 100, static_cast<std::int16_t>(g_height - kFrameHeight),
                          RGB(128, 128, 128));
  }
  DeleteObject(frame);
  ReleaseDC(hMainWindow, hdc);
}

void BM_DrawTransparentBitmapFloor(benchmark::State& state) {
  std::vector<std::uint32_t> from(kFrameWidth * kFrameHeight, 0x123456);
  std::vector<std::uint32_t> to(static_cast<size_t>(g_width) * g_height);
  for (auto _ : state) {
    for (int y = 0; y < kFrameHeight; ++y) {
      std::memcpy(&to[static_cast<size_t>(y) * g_width + 100], &from[y * kFrameWidth],
                  kFrameWidth * 4);
    }
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}

// Keeps the time per iteration of each benchmark, to set each beside its floor.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) times[run.benchmark_name()] = run.GetAdjustedRealTime();
  }
  std::map<std::string, double> times;
};

double TimeOf(const std::map<std::string, double>& times, const std::string& prefix) {
  for (const auto& [name, t] : times) {
    if (name.rfind(prefix, 0) == 0) return t;
  }
  return 0;
}

// Once the walk's first frame is on the screen: registers and runs the benchmarks at the
// screen's size, then ends the program.
class Measure : public platform::user::FrameObserver {
 public:
  Measure(int argc, char** argv) : argc_(argc), argv_(argv) {}
  void FirstFrameShown() override;

 private:
  int argc_;
  char** argv_;
};

void Measure::FirstFrameShown() {
  int pass = g_width / 5 + 1;
  std::string suffix =
      std::string("/").append(std::to_string(g_width)).append("x").append(std::to_string(g_height));
  benchmark::RegisterBenchmark(("Step" + suffix).c_str(), BM_Step)->Iterations(pass * 4);
  benchmark::RegisterBenchmark(("StepFloor" + suffix).c_str(), BM_StepFloor)->Iterations(pass * 4);
  benchmark::RegisterBenchmark(("DrawTransparentBitmap" + suffix).c_str(),
                               BM_DrawTransparentBitmap);
  benchmark::RegisterBenchmark(("DrawTransparentBitmapFloor" + suffix).c_str(),
                               BM_DrawTransparentBitmapFloor);
  benchmark::Initialize(&argc_, argv_);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  double step = TimeOf(reporter.times, "Step/");
  double floor = TimeOf(reporter.times, "StepFloor/");
  double draw = TimeOf(reporter.times, "DrawTransparentBitmap/");
  double drawFloor = TimeOf(reporter.times, "DrawTransparentBitmapFloor/");
  if (floor > 0 && drawFloor > 0) {
    std::printf("%dx%d: a step costs %.2f times its floor; a colour-keyed frame %.2f times\n",
                g_width, g_height, step / floor, draw / drawFloor);
  }
  std::fflush(stdout);
  platform::user::EndProgram(0);
}

void RunAtSize(int width, int height, int argc, char** argv) {
  g_width = width;
  g_height = height;
  Measure measure(argc, argv);
  platform::app::Session session(std::make_unique<platform::display::HeadlessDisplay>(
      width, height, platform::app::BuiltinDesktop(width, height)));
  session.Observe(measure);
  session.Run("/s", WinMain);
}

// Peak resident memory of a whole recording into `target` in a folder of its own (frames into
// the folder itself when `target` is empty), in a child process of its own.
void MeasureRecordingMemory(const std::string& target) {
  char dir[] = "/tmp/quarbel-bench-XXXXXX";
  if (mkdtemp(dir) == nullptr) return;
  const std::string path = target.empty() ? std::string(dir) : std::string(dir) + "/" + target;
  pid_t pid = fork();
  if (pid == 0) {
    setenv("QUARBEL_WINDIR", dir, 1);
    execl(QUARBEL_BINARY, "quarbel", "--record", path.c_str(), "--size", "1920x1080", "--frames",
          "200", "/s", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  std::printf("recording 200 frames at 1920x1080 %s: peak resident memory %.1f MB (status %d)\n",
              target.empty() ? "as PNG frames" : "as an animation", usage.ru_maxrss / 1024.0,
              WEXITSTATUS(status));
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

}  // namespace

int main(int argc, char** argv) {
  static constexpr int kSizes[][2] = {{640, 480}, {1920, 1080}, {3840, 2160}};
  for (const auto& size : kSizes) {
    std::fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
      char windir[] = "/tmp/quarbel-bench-XXXXXX";
      if (mkdtemp(windir) != nullptr) setenv("QUARBEL_WINDIR", windir, 1);
      RunAtSize(size[0], size[1], argc, argv);
      std::error_code ec;
      std::filesystem::remove_all(windir, ec);
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
  }
  MeasureRecordingMemory("");
  MeasureRecordingMemory("walk.webp");
  return 0;
}
