// The walk at 1920x1080 on a headless sway of the benchmark's own and on an Xvfb of its own, in
// one run: the processor time (user + system, from /proc/PID/stat) of the program and of the
// compositor (sway, resp. the X server) over one whole pass of the walk from the first frame on,
// and the time from launch to the first frame, seen through grim on sway and read from the root
// window on X as bench/first_frame does. Prints the figures and their ratios, Wayland over X11;
// nothing here is a test.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/png.h"
#include "process_outcome.h"
#include "temp_dir.h"
#include "wayland_test_support.h"
#include "x11_test_support.h"

namespace {

using test_support::Outcome;
using Clock = std::chrono::steady_clock;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kLaunches = 5;
// A pass: the picture comes in by 5 pixels a step from the right edge until it has passed the
// left one, one step every 55 ms.
constexpr int kStepsPerPass = kWidth / 5 + 1;
constexpr auto kPass = std::chrono::milliseconds(55) * kStepsPerPass;

// The desktop: no pixel of it is black.
std::uint32_t Desktop(int x, int y) { return 0x808080u | ((x & 0x7F) << 8) | (y & 0x7F); }

// The saver's first frame: the prompt at the top left and a black screen beneath it.
bool FirstFrameShown(const std::function<std::uint32_t(int x, int y)>& pixel) {
  int prompt = 0;
  for (int y = 0; y < 120; ++y) {
    for (int x = 0; x < 100; ++x) {
      const bool lit = (pixel(x, y) & 0xFFFFFF) != 0;
      if (y < 30) prompt += lit;
      if (y >= 40 && lit) return false;
    }
  }
  return prompt >= 20;
}

// utime + stime of a process, in seconds.
double CpuSeconds(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string field;
  // The name, the second field, is in parentheses and holds no blank for these programs.
  double ticks = 0;
  for (int i = 1; i <= 15 && stat >> field; ++i) {
    if (i == 14 || i == 15) ticks += std::stod(field);
  }
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// What one display gives: the median and slowest first frame, the processor time of a pass.
struct Figures {
  double firstMedian = -1;
  double firstSlowest = -1;
  double program = -1;
  double compositor = -1;
};

// Launches the program `kLaunches` times for its first frame and lets the last one walk a pass.
Figures Measure(const std::function<std::unique_ptr<x11test::ChildProcess>()>& launch,
                const std::function<bool()>& firstFrame, int compositor) {
  Figures figures;
  std::vector<double> times;
  for (int i = 0; i < kLaunches; ++i) {
    const Clock::time_point start = Clock::now();
    std::unique_ptr<x11test::ChildProcess> saver = launch();
    if (!x11test::PollUntil(firstFrame, std::chrono::seconds(20))) return figures;
    times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    if (i + 1 < kLaunches) {
      saver->Signal(SIGKILL);
      saver->Wait();
      continue;
    }
    const double program = CpuSeconds(saver->pid());
    const double server = CpuSeconds(compositor);
    std::this_thread::sleep_for(kPass);
    figures.program = CpuSeconds(saver->pid()) - program;
    figures.compositor = CpuSeconds(compositor) - server;
    saver->Signal(SIGKILL);
    saver->Wait();
  }
  std::sort(times.begin(), times.end());
  figures.firstMedian = times[times.size() / 2];
  figures.firstSlowest = times.back();
  return figures;
}

Figures OnSway(const test_support::TempDir& dir, double& shotSeconds) {
  const std::filesystem::path desktop = dir.path() / "desktop.png";
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) pixels.push_back(Desktop(x, y));
  }
  platform::app::WritePng(desktop.string(), kWidth, kHeight, pixels.data());
  waylandtest::HeadlessSway sway(kWidth, kHeight, desktop);
  if (!sway.Running()) {
    std::fprintf(stderr, "wayland_cpu: %s\n", sway.error().c_str());
    return {};
  }
  // The first frame through grim, of the corner that it looks at only: one look at it is quick
  // beside the whole output's picture.
  const std::filesystem::path corner = sway.home() / "corner.png";
  const auto cornerShown = [&] {
    auto grim =
        sway.Start({"grim", "-g", "0,0 100x120", corner.string()}, {}, dir.path() / "grim.txt");
    if (Outcome(grim->Wait()) != "exit status 0") return false;
    std::string error;
    const std::optional<platform::app::Picture> shot = platform::app::ReadPng(corner, error);
    return shot && FirstFrameShown([&](int x, int y) { return shot->pixels[y * shot->width + x]; });
  };
  const Clock::time_point look = Clock::now();
  cornerShown();
  shotSeconds = std::chrono::duration<double>(Clock::now() - look).count();
  const std::string windir = (sway.home() / "windows").string();
  return Measure(
      [&] {
        return sway.Start({QUARBEL_BINARY, "/s"}, {"QUARBEL_WINDIR=" + windir},
                          dir.path() / "sway-saver.txt");
      },
      cornerShown, sway.pid());
}

Figures OnXvfb(const test_support::TempDir& dir) {
  x11test::XvfbServer server(kWidth, kHeight);
  if (!server.Running()) {
    std::fprintf(stderr, "wayland_cpu: %s\n", server.error().c_str());
    return {};
  }
  ::Display* watcher = XOpenDisplay(server.name().c_str());
  const Figures figures = Measure(
      [&] {
        server.PaintRoot(Desktop);
        return std::make_unique<x11test::ChildProcess>(
            std::vector<std::string>{QUARBEL_BINARY, "/s"},
            std::vector<std::string>{"DISPLAY=" + server.name(), "WAYLAND_DISPLAY",
                                     "QUARBEL_WINDIR=" + (dir.path() / "windows").string()},
            dir.path() / "x-saver.txt");
      },
      [&] {
        XImage* image =
            XGetImage(watcher, DefaultRootWindow(watcher), 0, 0, 100, 120, AllPlanes, ZPixmap);
        if (image == nullptr) return false;
        const bool shown = FirstFrameShown(
            [&](int x, int y) { return static_cast<std::uint32_t>(XGetPixel(image, x, y)); });
        XDestroyImage(image);
        return shown;
      },
      server.pid());
  XCloseDisplay(watcher);
  return figures;
}

std::string Ratio(double wayland, double x11) {
  if (wayland < 0 || x11 <= 0) return "-";
  char text[32];
  std::snprintf(text, sizeof(text), "%.2f", wayland / x11);
  return text;
}

}  // namespace

int main() {
  const std::string missing = waylandtest::MissingTools();
  if (!missing.empty()) {
    std::fprintf(stderr, "wayland_cpu: not installed: %s\n", missing.c_str());
    return 1;
  }
  test_support::TempDir dir;
  double shot = 0;
  const Figures wayland = OnSway(dir, shot);
  const Figures x11 = OnXvfb(dir);
  const double pass = std::chrono::duration<double>(kPass).count();
  std::printf("the walk at %dx%d: one pass of %d steps (%.1f s), first frame of %d launches\n",
              kWidth, kHeight, kStepsPerPass, pass, kLaunches);
  std::printf("%-34s %12s %12s %16s\n", "", "sway", "Xvfb", "Wayland / X11");
  const auto row = [](const char* name, double w, double x, double unit, const char* format) {
    char a[32] = "-";
    char b[32] = "-";
    if (w >= 0) std::snprintf(a, sizeof(a), format, w * unit);
    if (x >= 0) std::snprintf(b, sizeof(b), format, x * unit);
    std::printf("%-34s %12s %12s %16s\n", name, a, b, Ratio(w, x).c_str());
  };
  row("program, CPU s per pass", wayland.program, x11.program, 1, "%.2f");
  row("program, % of a core", wayland.program, x11.program, 100 / pass, "%.2f");
  row("compositor, CPU s per pass", wayland.compositor, x11.compositor, 1, "%.2f");
  row("compositor, % of a core", wayland.compositor, x11.compositor, 100 / pass, "%.2f");
  row("first frame, median s", wayland.firstMedian, x11.firstMedian, 1, "%.3f");
  row("first frame, slowest s", wayland.firstSlowest, x11.firstSlowest, 1, "%.3f");
  std::printf("(on sway the first frame is seen through grim, one look of which takes %.3f s)\n",
              shot);
  return 0;
}
