// How long the first frame takes after launch, on an Xvfb of the benchmark's own: as an
// xscreensaver hack in a stand-in for the daemon's window, and as the standalone saver without
// password protection; each with the keyboard and pointer free and with another client holding
// them. Prints the median and the slowest of several launches; nothing here is a test.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "stand_in_daemon.h"
#include "temp_dir.h"
#include "x11_test_support.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 1280;
constexpr int kHeight = 1024;
constexpr int kLaunches = 7;

// The desktop on the root window: no pixel of it is black.
std::uint32_t Desktop(int x, int y) { return 0x808080u | ((x & 0x7F) << 8) | (y & 0x7F); }

// The saver's first frame: the prompt at the top left and a black screen beneath it.
bool FirstFrameShown(::Display* d) {
  XImage* image = XGetImage(d, DefaultRootWindow(d), 0, 0, 100, 120, AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  int prompt = 0;
  bool black = true;
  for (int y = 0; y < 120; ++y) {
    for (int x = 0; x < 100; ++x) {
      const bool lit = (XGetPixel(image, x, y) & 0xFFFFFF) != 0;
      if (y < 30) prompt += lit;
      if (y >= 40 && lit) black = false;
    }
  }
  XDestroyImage(image);
  return prompt >= 20 && black;
}

struct Case {
  const char* name;
  bool hack;
  bool grabbed;
};

double Launch(x11test::XvfbServer& server, const Case& c, const test_support::TempDir& dir) {
  server.PaintRoot(Desktop);
  // A hack draws into the daemon's window; the saver's input may be held by another client.
  std::optional<x11test::StandInDaemon> other;
  if (c.hack || c.grabbed) other.emplace(server.name(), 0, 0, kWidth, kHeight, c.grabbed);
  ::Display* watcher = XOpenDisplay(server.name().c_str());
  char id[32];
  std::snprintf(id, sizeof(id), "0x%lx", other ? other->window() : 0ul);
  std::vector<std::string> argv = {QUARBEL_BINARY};
  if (c.hack) {
    argv.insert(argv.end(), {"--window-id", id});
  } else {
    argv.push_back("/s");
  }
  const Clock::time_point start = Clock::now();
  x11test::ChildProcess saver(argv,
                              {"DISPLAY=" + server.name(), "QUARBEL_WINDIR=" + dir.path().string(),
                               "HOME=" + dir.path().string()},
                              dir.path() / "output.txt");
  double seconds = -1;
  if (x11test::PollUntil([&] { return FirstFrameShown(watcher); }, std::chrono::seconds(20))) {
    seconds = std::chrono::duration<double>(Clock::now() - start).count();
  }
  saver.Signal(SIGKILL);
  saver.Wait();
  XCloseDisplay(watcher);
  return seconds;
}

}  // namespace

int main() {
  x11test::XvfbServer server(kWidth, kHeight);
  if (!server.Running()) {
    std::fprintf(stderr, "first_frame: %s\n", server.error().c_str());
    return 1;
  }
  test_support::TempDir dir;
  std::printf("first frame after launch at %dx%d, %d launches each\n", kWidth, kHeight, kLaunches);
  for (const Case& c : {Case{"hack, input free", true, false}, Case{"hack, input held", true, true},
                        Case{"/s unprotected, input free", false, false},
                        Case{"/s unprotected, input held", false, true}}) {
    std::vector<double> times;
    for (int i = 0; i < kLaunches; ++i) times.push_back(Launch(server, c, dir));
    std::sort(times.begin(), times.end());
    if (times.front() < 0) {
      std::printf("  %-28s no first frame within 20 s\n", c.name);
      continue;
    }
    std::printf("  %-28s median %.3f s, slowest %.3f s\n", c.name, times[kLaunches / 2],
                times.back());
  }
  return 0;
}
