// The processor time of a whole pass of the walk on the screens people have, in one run: two
// 1920x1080 monitors, a saver on each, against one saver on one 1920x1080 screen, and a 3840x2160
// screen at scale 2 against scale 1: the program's (all its processes) and the X server's, on an
// Xvfb of the benchmark's own, from /proc/PID/stat. Figures to read, not a test.
//
//   build/bench/screens_cpu [SECONDS]   (default: one pass, the 1920 columns at 5 a tick)
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "temp_dir.h"
#include "x11_test_support.h"

namespace {

// utime + stime of a process, in clock ticks; 0 for one that is gone.
long Ticks(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const std::size_t close = line.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(line.substr(close + 2));
  std::string field;
  long utime = 0;
  long stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) stime = std::stol(field);
  }
  return utime + stime;
}

// A process and its children, which run a saver on each monitor.
long TreeTicks(int pid) {
  long ticks = Ticks(pid);
  for (int child : x11test::ChildrenOf(pid)) ticks += Ticks(child);
  return ticks;
}

struct Case {
  const char* name;
  int width;
  int height;
  std::vector<x11test::XvfbServer::Monitor> monitors;
  std::vector<std::string> options;
};

void Measure(const Case& c, double seconds) {
  x11test::XvfbServer server({std::to_string(c.width) + "x" + std::to_string(c.height) + "x24"});
  if (!server.Running()) {
    std::printf("%-28s %s\n", c.name, server.error().c_str());
    return;
  }
  server.PaintRoot([](int x, int y) { return 0x808080u | ((x & 0x7F) << 8) | (y & 0x7F); });
  if (!c.monitors.empty()) server.DeclareMonitors(c.monitors);
  const test_support::TempDir dir;
  std::vector<std::string> command = {QUARBEL_BINARY};
  command.insert(command.end(), c.options.begin(), c.options.end());
  command.push_back("/s");
  x11test::ChildProcess saver(command,
                              {"DISPLAY=" + server.name(), "QUARBEL_WINDIR=" + dir.path().string(),
                               "HOME=" + dir.path().string()},
                              dir.path() / "output.txt");
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const long program0 = TreeTicks(saver.pid());
  const long server0 = Ticks(server.pid());
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const long program1 = TreeTicks(saver.pid());
  const long server1 = Ticks(server.pid());
  saver.Signal(SIGTERM);
  saver.Wait();
  const double perSecond = static_cast<double>(sysconf(_SC_CLK_TCK)) * seconds / 100.0;
  std::printf("%-28s %10.2f %10.2f\n", c.name, (program1 - program0) / perSecond,
              (server1 - server0) / perSecond);
}

}  // namespace

int main(int argc, char** argv) {
  // One pass: the picture's 1920 columns, 5 a tick of 55 ms, and the black screen before it.
  const double seconds = argc > 1 ? std::atof(argv[1]) : (1920 / 5 + 2) * 0.055;
  std::printf("%.1f seconds each; %% of a core\n", seconds);
  std::printf("%-28s %10s %10s\n", "", "program", "X server");
  Measure({"one 1920x1080 screen", 1920, 1080, {}, {}}, seconds);
  Measure({"two 1920x1080 monitors", 3840, 1080, {{0, 0, 1920, 1080}, {1920, 0, 1920, 1080}}, {}},
          seconds);
  Measure({"3840x2160 at scale 1", 3840, 2160, {}, {"--scale", "1"}}, seconds);
  Measure({"3840x2160 at scale 2", 3840, 2160, {}, {"--scale", "2"}}, seconds);
  return 0;
}
