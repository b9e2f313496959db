// The guardian of a protected saver, on an Xvfb of the benchmark's own: how soon the screen is
// covered after the saver is killed (from the SIGKILL to the saver's window gone, and from then to
// a cover of the guardian's on top, the keyboard checked held), how soon the guardian has a new
// cover after its cover's client is killed (XKillClient, as xkill does), whether another client
// that asks for the keyboard and the pointer as fast as it can gets either around those kills,
// the guardian's processor time while the saver runs, and how long a key typed through XTEST takes
// to reach the password field (from the fake key to the field's first change on the screen,
// through the guardian and the socket pair to the saver). Prints the median and the slowest of
// each; nothing here is a test. `lock_bench [PROGRAM]` measures another build's program.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <signal.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "temp_dir.h"
#include "x11_test_support.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 1280;
constexpr int kHeight = 1024;
constexpr int kKills = 20;
constexpr int kKeys = 100;
constexpr int kIdleSeconds = 10;
constexpr char kSaverClass[] = "WindowsScreenSaverClass";

double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

void Report(const char* what, std::vector<double> times) {
  std::sort(times.begin(), times.end());
  std::printf("  %-44s median %7.3f ms, slowest %7.3f ms (%zu)\n", what, times[times.size() / 2],
              times.back(), times.size());
}

// The processor time a process has had, in milliseconds; -1 when it cannot be read.
double CpuMilliseconds(int pid) {
  clockid_t clock = 0;
  timespec time{};
  if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &time) != 0) return -1;
  return static_cast<double>(time.tv_sec) * 1000.0 + static_cast<double>(time.tv_nsec) / 1e6;
}

int Saver(int guardian) {
  const std::vector<int> children = x11test::ChildrenOf(guardian);
  return children.size() == 1 ? children[0] : 0;
}

bool Shown(x11test::XvfbServer& server, const char* windowClass) {
  for (const x11test::TopWindow& w : server.MappedWindows()) {
    if (w.windowClass == windowClass) return true;
  }
  return false;
}

// The root window's children, bottom to top.
std::vector<Window> Stack(::Display* d) {
  Window root = None;
  Window parent = None;
  Window* children = nullptr;
  unsigned count = 0;
  std::vector<Window> stack;
  if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) {
    stack.assign(children, children + count);
  }
  if (children != nullptr) XFree(children);
  return stack;
}

bool Gone(::Display* d, Window saver) {
  const std::vector<Window> stack = Stack(d);
  return std::find(stack.begin(), stack.end(), saver) == stack.end();
}

// Whether the top of the stack is a mapped window over the whole screen: the guardian's cover,
// which is mapped at the first kill and raised at each one, and else stays mapped beneath the
// saver's windows.
bool Covered(::Display* d) {
  const std::vector<Window> stack = Stack(d);
  XWindowAttributes top{};
  return !stack.empty() && XGetWindowAttributes(d, stack.back(), &top) &&
         top.map_state == IsViewable && top.width == kWidth && top.height == kHeight;
}

// The guardian's cover: a window over the whole screen, override-redirect and without a class,
// mapped or not; None when there is none.
Window GuardiansCover(::Display* d) {
  for (Window w : Stack(d)) {
    XWindowAttributes a{};
    XClassHint hint{};
    if (!XGetWindowAttributes(d, w, &a) || !a.override_redirect || a.width != kWidth ||
        a.height != kHeight) {
      continue;
    }
    if (!XGetClassHint(d, w, &hint)) return w;
    XFree(hint.res_name);
    XFree(hint.res_class);
  }
  return None;
}

// Another client that asks for the keyboard and the pointer again and again, as fast as the
// server answers, while it lives: each grab that it gets is a moment at which neither process of
// the lock held that device.
class GrabPoller {
 public:
  explicit GrabPoller(const std::string& display) : d_(XOpenDisplay(display.c_str())) {
    thread_ = std::thread([this] {
      const Window root = DefaultRootWindow(d_);
      while (!stop_) {
        if (XGrabKeyboard(d_, root, False, GrabModeAsync, GrabModeAsync, CurrentTime) ==
            GrabSuccess) {
          ++won_;
          XUngrabKeyboard(d_, CurrentTime);
        }
        if (XGrabPointer(d_, root, False, 0, GrabModeAsync, GrabModeAsync, None, None,
                         CurrentTime) == GrabSuccess) {
          ++won_;
          XUngrabPointer(d_, CurrentTime);
        }
        XSync(d_, False);
        ++tries_;
      }
    });
  }
  ~GrabPoller() {
    stop_ = true;
    thread_.join();
    XCloseDisplay(d_);
  }
  int won() const { return won_; }
  int tries() const { return tries_; }

 private:
  ::Display* d_;
  std::atomic<bool> stop_{false};
  std::atomic<int> won_{0};
  std::atomic<int> tries_{0};
  std::thread thread_;
};

bool KeyboardHeld(::Display* d) {
  if (XGrabKeyboard(d, DefaultRootWindow(d), False, GrabModeAsync, GrabModeAsync, CurrentTime) ==
      GrabSuccess) {
    XUngrabKeyboard(d, CurrentTime);
    XSync(d, False);
    return false;
  }
  return true;
}

// For each kill: from the SIGKILL to the saver's window gone (the kernel ends the process and
// closes its connection, the server destroys its windows), and from then to the cover on top;
// the grabs that another client won from just before the kill until the new saver shows.
struct CoverTimes {
  std::vector<double> gone;
  std::vector<double> covered;
  int won = 0;
  int tries = 0;
};

// The saver's window once it shows.
Window SaverWindow(x11test::XvfbServer& server, int guardian) {
  Window saver = None;
  x11test::PollUntil([&] {
    for (const x11test::TopWindow& w : server.MappedWindows()) {
      if (w.windowClass == kSaverClass) saver = w.id;
    }
    return Saver(guardian) != 0 && saver != None;
  });
  return saver;
}

CoverTimes Kills(x11test::XvfbServer& server, int guardian) {
  ::Display* d = XOpenDisplay(server.name().c_str());
  CoverTimes times;
  for (int i = 0; i < kKills; ++i) {
    const Window saver = SaverWindow(server, guardian);
    GrabPoller poller(server.name());
    const Clock::time_point start = Clock::now();
    kill(Saver(guardian), SIGKILL);
    while (!Gone(d, saver) && Clock::now() - start < std::chrono::seconds(1)) {
    }
    const Clock::time_point gone = Clock::now();
    while (!Covered(d) && Clock::now() - start < std::chrono::seconds(1)) {
    }
    const Clock::time_point covered = Clock::now();
    if (!Gone(d, saver) || !Covered(d) || !KeyboardHeld(d)) {
      std::printf("  no cover after kill %d\n", i);
      continue;
    }
    times.gone.push_back(Milliseconds(gone - start));
    times.covered.push_back(Milliseconds(covered - gone));
    SaverWindow(server, guardian);
    times.won += poller.won();
    times.tries += poller.tries();
  }
  XCloseDisplay(d);
  return times;
}

// For each kill of the cover's client: from the XKillClient to a new cover of the guardian's;
// the grabs that another client won from just before the kill until then and 20 ms longer.
CoverTimes CoverKills(x11test::XvfbServer& server) {
  ::Display* d = XOpenDisplay(server.name().c_str());
  CoverTimes times;
  XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
  for (int i = 0; i < kKills; ++i) {
    const Window cover = GuardiansCover(d);
    if (cover == None) {
      std::printf("  no cover of the guardian's before kill %d\n", i);
      break;
    }
    GrabPoller poller(server.name());
    const Clock::time_point start = Clock::now();
    XKillClient(d, cover);
    XFlush(d);
    // The new cover's window may have the old one's id: its end is waited for first.
    bool destroyed = false;
    while (!destroyed && Clock::now() - start < std::chrono::seconds(2)) {
      for (XEvent event; !destroyed && XPending(d) > 0;) {
        XNextEvent(d, &event);
        destroyed = event.type == DestroyNotify && event.xdestroywindow.window == cover;
      }
    }
    while (GuardiansCover(d) == None && Clock::now() - start < std::chrono::seconds(2)) {
    }
    const Clock::time_point made = Clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (!destroyed || GuardiansCover(d) == None) {
      std::printf("  no new cover after kill %d\n", i);
      continue;
    }
    times.gone.push_back(Milliseconds(made - start));
    times.won += poller.won();
    times.tries += poller.tries();
  }
  XCloseDisplay(d);
  return times;
}

// The pixels of the dialog that holds the password field.
std::vector<unsigned long> Pixels(::Display* d, const x11test::TopWindow& w) {
  XImage* image =
      XGetImage(d, DefaultRootWindow(d), w.x, w.y, w.width, w.height, AllPlanes, ZPixmap);
  std::vector<unsigned long> pixels;
  if (image == nullptr) return pixels;
  for (int y = 0; y < w.height; ++y) {
    for (int x = 0; x < w.width; ++x) pixels.push_back(XGetPixel(image, x, y));
  }
  XDestroyImage(image);
  return pixels;
}

// Presses and releases a key through XTEST; the time at which the press was sent.
Clock::time_point Press(::Display* d, KeySym key) {
  const KeyCode code = XKeysymToKeycode(d, key);
  const Clock::time_point sent = Clock::now();
  XTestFakeKeyEvent(d, code, True, CurrentTime);
  XTestFakeKeyEvent(d, code, False, CurrentTime);
  XFlush(d);
  return sent;
}

// The time from a key's press to the first change of the dialog on the screen.
double KeyToField(::Display* d, const x11test::TopWindow& dialog, KeySym key) {
  const std::vector<unsigned long> before = Pixels(d, dialog);
  const Clock::time_point sent = Press(d, key);
  while (Pixels(d, dialog) == before) {
    if (Clock::now() - sent > std::chrono::seconds(2)) return -1;
  }
  return Milliseconds(Clock::now() - sent);
}

std::vector<double> KeyTimes(x11test::XvfbServer& server) {
  ::Display* d = XOpenDisplay(server.name().c_str());
  Press(d, XK_x);
  std::vector<x11test::TopWindow> dialogs;
  x11test::PollUntil([&] {
    dialogs.clear();
    for (const x11test::TopWindow& w : server.MappedWindows()) {
      if (w.windowClass != kSaverClass && w.width < kWidth) dialogs.push_back(w);
    }
    return !dialogs.empty();
  });
  std::vector<double> times;
  if (dialogs.empty()) {
    std::printf("  no password dialog\n");
  } else {
    // The field's first key has been the one that opened the dialog.
    KeyToField(d, dialogs[0], XK_BackSpace);
    for (int i = 0; i < kKeys; ++i) {
      const double ms = KeyToField(d, dialogs[0], XK_a);
      if (ms >= 0) times.push_back(ms);
      KeyToField(d, dialogs[0], XK_BackSpace);
    }
  }
  XCloseDisplay(d);
  return times;
}

}  // namespace

int main(int argc, char** argv) {
  x11test::XvfbServer server(kWidth, kHeight);
  if (!server.Running()) {
    std::fprintf(stderr, "lock_bench: %s\n", server.error().c_str());
    return 1;
  }
  test_support::TempDir dir;
  // PWProtected=1 and the stored form of "Geheim".
  std::ofstream(dir.path() / "control.ini")
      << "[ScreenSaver.Quarbel]\nPWProtected=1\n[ScreenSaver]\nPassword=C..Olb\n";
  x11test::ChildProcess guardian(
      {argc > 1 ? argv[1] : QUARBEL_BINARY, "/s"},
      {"DISPLAY=" + server.name(), "QUARBEL_WINDIR=" + dir.path().string(),
       "HOME=" + dir.path().string()},
      dir.path() / "output.txt");
  if (!x11test::PollUntil([&] { return Shown(server, kSaverClass); }, std::chrono::seconds(20))) {
    std::fprintf(stderr, "lock_bench: the saver did not show\n");
    return 1;
  }
  std::printf("the guardian of a protected saver at %dx%d\n", kWidth, kHeight);
  const CoverTimes kills = Kills(server, guardian.pid());
  Report("saver's SIGKILL to its window gone", kills.gone);
  Report("its window gone to cover on top, input held", kills.covered);
  std::printf("  grabs another client won around the kills: %d in %d tries\n", kills.won,
              kills.tries);
  const CoverTimes coverKills = CoverKills(server);
  Report("XKillClient of the cover to a new cover", coverKills.gone);
  std::printf("  grabs another client won around those kills: %d in %d tries\n", coverKills.won,
              coverKills.tries);

  x11test::PollUntil([&] { return Saver(guardian.pid()) != 0 && Shown(server, kSaverClass); });
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const double before = CpuMilliseconds(guardian.pid());
  std::this_thread::sleep_for(std::chrono::seconds(kIdleSeconds));
  const double after = CpuMilliseconds(guardian.pid());
  std::printf(
      "  guardian's processor time while the saver runs: %.3f ms in %d s (%.3f ms in all)\n",
      after - before, kIdleSeconds, after);

  Report("XTEST key to the password field's change", KeyTimes(server));
  guardian.Signal(SIGKILL);
  guardian.Wait();
  return 0;
}
