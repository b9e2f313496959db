// The Windows build's figures under Wine: the size of quarbel.scr, and the walk's steps per
// second on an Xvfb of the benchmark's own, in a Wine prefix of its own, from the times at which
// the picture's edge is first seen at two places of one pass (Windows 3.1's timer tick of 55 ms
// gives 18.2). Figures to read, not a test.
//
//   wine_walk [SECONDS]    default 10
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "temp_dir.h"
#include "walk_on_screen.h"
#include "x11_test_support.h"

namespace {

using Clock = std::chrono::steady_clock;
// Wide enough for one pass to outlast the measurement at the expected rate.
constexpr int kWidth = 1920;
constexpr int kHeight = 600;

// The column of the picture's edge in the row that walktest::PictureEdge looks at.
std::optional<int> Edge(::Display* d) {
  const int row = (walktest::kClearTop + kHeight - 200) / 2;
  XImage* image = XGetImage(d, DefaultRootWindow(d), 0, row, kWidth, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return std::nullopt;
  std::optional<int> edge;
  for (int x = 0; x < kWidth && !edge; ++x) {
    if ((XGetPixel(image, x, 0) & 0xFFFFFF) != 0) edge = x;
  }
  XDestroyImage(image);
  return edge;
}

// Runs the prefix script (tests/wine/wine_prefix.sh): "make" or "remove".
bool Prefix(const char* what, const test_support::TempDir& dir) {
  x11test::ChildProcess script({WINE_PREFIX_SCRIPT, what, (dir.path() / "prefix").string()}, {},
                               dir.path() / (std::string(what) + ".txt"));
  const std::optional<int> status = script.Wait(std::chrono::seconds(120));
  return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 10;
  std::printf("quarbel.scr: %ju bytes\n",
              static_cast<std::uintmax_t>(std::filesystem::file_size(QUARBEL_SCR)));
  x11test::XvfbServer server(kWidth, kHeight);
  test_support::TempDir dir;
  if (!server.Running() || !Prefix("make", dir)) {
    std::fprintf(stderr, "wine_walk: no X server or no Wine prefix: %s\n", server.error().c_str());
    return 1;
  }
  server.PaintRoot(walktest::Desktop);
  ::Display* watcher = XOpenDisplay(server.name().c_str());
  x11test::ChildProcess saver({WINE_PROGRAM, QUARBEL_SCR, "/s"},
                              {"DISPLAY=" + server.name(),
                               "WINEPREFIX=" + (dir.path() / "prefix").string(), "WINEDEBUG=-all"},
                              dir.path() / "saver.txt");

  // From the first step seen after the walk has begun to the last one within the time.
  std::optional<int> first, last;
  Clock::time_point firstSeen, lastSeen;
  const Clock::time_point end = Clock::now() + std::chrono::seconds(60);
  while (Clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const std::optional<int> edge = Edge(watcher);
    const Clock::time_point now = Clock::now();
    if (!edge || *edge == 0 || edge == last) continue;
    if (last && *edge > *last) break;  // the pass has ended
    if (!first) {
      first = edge;
      firstSeen = now;
    } else if (std::chrono::duration<double>(now - firstSeen).count() > seconds) {
      break;
    }
    last = edge;
    lastSeen = now;
  }
  const double elapsed = std::chrono::duration<double>(lastSeen - firstSeen).count();
  if (first && last && elapsed > 0) {
    std::printf("walk under Wine: %.1f steps per second (%d steps in %.2f s)\n",
                (*first - *last) / 5 / elapsed, (*first - *last) / 5, elapsed);
  } else {
    std::printf("walk under Wine: the walk did not begin\n");
  }
  XCloseDisplay(watcher);
  x11test::ChildProcess stop({WINESERVER_PROGRAM, "-k"},
                             {"WINEPREFIX=" + (dir.path() / "prefix").string()},
                             dir.path() / "stop.txt");
  stop.Wait();
  saver.Wait(std::chrono::seconds(5));
  Prefix("remove", dir);
  return 0;
}
