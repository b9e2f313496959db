// What the end-to-end tests on a real X server need: an Xvfb of their own, the program and the
// X tools run as child processes, and a look at what the server shows.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace x11test {

// An executable on $PATH, or "" when there is none.
std::string FindTool(const std::string& name);

// A process started with the given arguments, with `environment` changes applied to this one's
// environment ("NAME=value" sets, "NAME" removes), its standard output and error in `output`.
// Killed when dropped while still running.
class ChildProcess {
 public:
  ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
               const std::filesystem::path& output);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const { return pid_ > 0; }
  int pid() const { return pid_; }
  bool Running();
  // Sends it a signal while it runs.
  void Signal(int signal);
  // The wait status once it has ended; nullopt when it still runs after `limit`, a guard against
  // a hanging test rather than a measure of anything.
  std::optional<int> Wait(std::chrono::seconds limit = std::chrono::seconds(30));

 private:
  int pid_ = -1;
  std::optional<int> status_;
};

struct Screenshot {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // XRGB, row by row
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// A top-level window of a client; inside a window manager's frame, the client's own window.
struct TopWindow {
  Window id;
  int x, y, width, height;  // root coordinates
  bool overrideRedirect;
  std::string instance;  // WM_CLASS
  std::string windowClass;
};

// An Xvfb on a display number that it picks itself among the free ones, with this test's
// connection to it. Ended when dropped.
class XvfbServer {
 public:
  XvfbServer(int width, int height, int depth = 24);
  // A server with one screen for each of `screens`, "WIDTHxHEIGHTxDEPTH", and the options.
  explicit XvfbServer(const std::vector<std::string>& screens,
                      const std::vector<std::string>& options = {});
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  // False, with the reason in error(), when the server could not be started.
  bool Running() const { return connection_ != nullptr; }
  const std::string& error() const { return error_; }
  // ":N", for $DISPLAY.
  const std::string& name() const { return name_; }
  // The server's process.
  int pid() const { return pid_; }

  // Makes `pattern`, XRGB colours, the picture on the root window, in the screen's own pixels.
  void PaintRoot(const std::function<std::uint32_t(int x, int y)>& pattern, int screen = 0);
  // The screen's own pixels (on a 24-bit screen XRGB), of the given X screen.
  Screenshot Shoot(int screen = 0);
  // The top-level windows that are on the screen.
  std::vector<TopWindow> MappedWindows();
  // Sends WM_DELETE_WINDOW to the window, as a window manager's close does.
  void SendDeleteWindow(Window window);
  // The child of the root window that holds `window`: a window manager's frame around it, or the
  // window itself.
  Window FrameOf(Window window);
  // Whether a window manager runs and is ready: it owns the WM_S0 selection, and the root
  // window's _NET_SUPPORTING_WM_CHECK names a window of its own that names itself.
  bool ManagerReady();
  // Whether the window manager takes new windows in: a window of this test's own, mapped again
  // on each call, has been given a WM_STATE by it, and is then destroyed. A manager that is
  // still starting may let a window's map request go unanswered.
  bool ManagerTakesWindows();
  // The window that has the keyboard focus.
  Window Focus();
  // Declares monitors of the first screen, in root coordinates, which RandR lists from now on
  // beside the screen's own, as `xrandr --setmonitor NAME GEOMETRY none` does, for as long as
  // the server runs or until ForgetMonitors.
  struct Monitor {
    int x, y, width, height;
  };
  void DeclareMonitors(const std::vector<Monitor>& monitors);
  void ForgetMonitors();
  // Whether this test's connection can take the keyboard and the pointer (released at once).
  bool CanGrabKeyboard();
  bool CanGrabPointer();
  // This test's connection takes the keyboard, as another program might, and lets it go.
  bool HoldKeyboard();
  void ReleaseKeyboard();
  // Counts the top-level windows created from now on, until CreatedSince() is asked.
  void WatchCreations();
  int CreatedSince();

  // Gives the keyboard a key with `plain` and, shifted, `shifted`, on a key code that had none,
  // unless a key has `plain` already; false when there is no free key code. (xdotool types a
  // character that no key has by changing the keyboard while it types, which a client that reads
  // the key after the change back misreads.)
  bool AddKey(KeySym plain, KeySym shifted);

  // Ends the server at once, as a crash would.
  void Kill();

 private:
  int pid_ = -1;
  std::string name_;
  std::string error_;
  ::Display* connection_ = nullptr;
  Window probe_ = None;
  int declared_ = 0;  // monitors declared so far
};

// Another program's window that has the keyboard focus and counts the keys it is sent.
class KeySpy {
 public:
  explicit KeySpy(const std::string& display);
  ~KeySpy();
  KeySpy(const KeySpy&) = delete;
  KeySpy& operator=(const KeySpy&) = delete;
  // Whether its window is on the screen with the focus.
  bool Focused();
  // Key presses and releases that have reached it so far.
  int Keys();

 private:
  ::Display* connection_ = nullptr;
  Window window_ = None;
  int keys_ = 0;
};

// The processes that `pid` has started and that still run.
std::vector<int> ChildrenOf(int pid);

// The whole text of a file; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

// Waits until `shoot` gives a picture that is `reference`, or with no reference one that stands
// still (the same twice in a row); false when none came. `shoot` gives nullopt while there is
// nothing to look at yet. The picture it waited for goes into `picture`.
bool PictureSettles(const std::function<std::optional<Screenshot>()>& shoot,
                    const std::optional<Screenshot>& reference, std::optional<Screenshot>& picture);

// Calls `done` until it returns true, pausing between calls; false when it never did within a
// generous limit, which only keeps a broken test from hanging.
bool PollUntil(const std::function<bool()>& done,
               std::chrono::seconds limit = std::chrono::seconds(30));

}  // namespace x11test
