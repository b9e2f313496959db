/*
 * Starts the programs and the private X servers that the X11 tests run against, and looks at those
 * servers from outside as a further client. XvfbServer starts Xvfb, reads the display number from
 * a pipe and opens one Xlib connection, which its other methods share. When that fails it sets
 * error_ and leaves the connection null, so a test has to check for this before it calls them.
 * Methods that change something on the server end with XSync, so that other clients find the
 * change done. PollUntil is the waiting loop behind ChildProcess::Wait and PictureSettles.
 */
#include "x11_test_support.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace x11test {
namespace {

// Xlib's default handler ends the process on a protocol error. Windows of other clients can vanish
// between two requests here, and with this handler the request fails and the test goes on.
int IgnoreXError(::Display*, XErrorEvent*) { return 0; }

// Builds the null-terminated array that exec wants. The pointers lead into `strings`, which must
// outlive the result and stay unchanged.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// This process's environment with the changes applied: "NAME=value" sets or replaces a variable,
// and "NAME" without '=' removes it.
std::vector<std::string> Environment(const std::vector<std::string>& changes) {
  std::vector<std::string> out;
  for (char** e = environ; *e != nullptr; ++e) out.emplace_back(*e);
  for (const std::string& change : changes) {
    const std::string name = change.substr(0, change.find('='));
    // The '=' is part of the comparison, so that a change to DISPLAY leaves a variable such as
    // DISPLAY_X alone.
    std::erase_if(
        out, [&](const std::string& e) { return e.compare(0, name.size() + 1, name + "=") == 0; });
    if (change.find('=') != std::string::npos) out.push_back(change);
  }
  return out;
}

// Starts `argv` with the environment changes and standard output and error sent to `output`
// (or nowhere); `extraFd` is handed on as descriptor 3 when not -1. -1 when it cannot start.
int Spawn(std::vector<std::string> argv, const std::vector<std::string>& environment,
          const std::string& output, int extraFd = -1) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string target = output.empty() ? "/dev/null" : output;
  posix_spawn_file_actions_addopen(&actions, 1, target.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // Comes after the open, as actions run in order: descriptor 2 becomes a copy of the new 1, and
  // both share one file position, so neither overwrites the other's text.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  // The copy made by dup2 is not closed on exec, so a pipe end opened with O_CLOEXEC reaches the
  // program as descriptor 3 and under no other number.
  if (extraFd != -1) posix_spawn_file_actions_adddup2(&actions, extraFd, 3);
  std::vector<std::string> env = Environment(environment);
  std::vector<char*> args = Pointers(argv);
  std::vector<char*> envp = Pointers(env);
  pid_t pid = -1;
  // Returns an error number instead of setting errno, and leaves the pid unusable when it fails.
  const int failed = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return failed != 0 ? -1 : pid;
}

}  // namespace

// The full path of the first executable `name` in the directories of PATH, or an empty string when
// there is none.
std::string FindTool(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  // The last directory ends at dirs.size(), and the start after it is one beyond that, which ends
  // the loop.
  for (std::size_t start = 0; start <= dirs.size();) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string candidate = dirs.substr(start, end - start) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::vector<std::string>& environment,
                           const std::filesystem::path& output)
    : pid_(Spawn(argv, environment, output.string())) {}

// Does not leave a process behind: one that still runs is killed and then waited for, so that no
// zombie remains.
ChildProcess::~ChildProcess() {
  if (Running()) {
    kill(pid_, SIGKILL);
    Wait();
  }
}

// Also collects the exit status, which the system hands out once; it is kept in status_, and later
// calls answer from there. A process that could not start has the pid -1 and counts as not
// running.
bool ChildProcess::Running() {
  if (pid_ <= 0 || status_) return false;
  int status = 0;
  // With WNOHANG, waitpid returns 0 while the child runs, and status_ stays empty.
  if (waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
  return !status_;
}

void ChildProcess::Signal(int signal) {
  // The check comes first because the pid of a collected process may already belong to another
  // one.
  if (Running()) kill(pid_, signal);
}

// The raw status of waitpid, to be read with WIFEXITED and its like. Empty when the limit passed,
// in which case the process runs on, or when it never started.
std::optional<int> ChildProcess::Wait(std::chrono::seconds limit) {
  PollUntil([this] { return !Running(); }, limit);
  return status_;
}

XvfbServer::XvfbServer(int width, int height, int depth)
    : XvfbServer(std::vector<std::string>{std::to_string(width) + "x" + std::to_string(height) +
                                          "x" + std::to_string(depth)}) {}

// Each entry of `screens` is in Xvfb's form of width, height and depth, such as "1024x768x24", and
// its place in the list is the screen number. The options go last on the command line.
XvfbServer::XvfbServer(const std::vector<std::string>& screens,
                       const std::vector<std::string>& options) {
  if (FindTool("Xvfb").empty()) {
    error_ = "Xvfb is not installed (Debian package xvfb)";
    return;
  }
  int ready[2];
  // Close-on-exec keeps both ends out of the programs that the test starts; Spawn gives the server
  // its copy of the writing end.
  if (pipe2(ready, O_CLOEXEC) != 0) {
    error_ = "no pipe for Xvfb";
    return;
  }
  // -displayfd: the server takes the first free display number and writes it once it accepts
  // connections; -noreset keeps the root window's picture when the last client goes.
  std::vector<std::string> argv = {"Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-noreset"};
  for (std::size_t i = 0; i < screens.size(); ++i) {
    argv.insert(argv.end(), {"-screen", std::to_string(i), screens[i]});
  }
  argv.insert(argv.end(), options.begin(), options.end());
  pid_ = Spawn(argv, {}, "", ready[1]);
  // This process must give up its writing end. Otherwise the pipe would stay open when the server
  // dies early, and the loop below would wait out its time instead of reading the end of the file.
  close(ready[1]);
  std::string number;
  pollfd fd{ready[0], POLLIN, 0};
  char c = 0;
  // Waits up to 20 seconds for each byte. A newline ends the number; a timeout, the end of the
  // pipe or a failed start ends the loop as well. If the server runs but wrote nothing, pid_ stays
  // set, and Kill ends it later.
  while (pid_ > 0 && poll(&fd, 1, 20000) == 1 && read(ready[0], &c, 1) == 1 && c != '\n') {
    number.push_back(c);
  }
  close(ready[0]);
  if (number.empty()) {
    error_ = "Xvfb did not start";
    return;
  }
  name_ = ":" + number;
  // Applies to the whole process, so also to the connections of KeySpy.
  XSetErrorHandler(IgnoreXError);
  connection_ = XOpenDisplay(name_.c_str());
  if (connection_ == nullptr) error_ = "cannot connect to Xvfb on " + name_;
}

XvfbServer::~XvfbServer() { Kill(); }

void XvfbServer::Kill() {
  // This test's connection goes first: Xlib would end the test on a broken one.
  if (connection_ != nullptr) XCloseDisplay(connection_);
  // Together with pid_ = -1 this makes a second call do nothing, so a test may kill the server
  // itself and the destructor can follow.
  connection_ = nullptr;
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  pid_ = -1;
}

// Makes the picture the root window's background, so that the server itself restores it wherever a
// window goes away. The pattern returns 0xRRGGBB for each pixel.
void XvfbServer::PaintRoot(const std::function<std::uint32_t(int x, int y)>& pattern, int screen) {
  const Window root = RootWindow(connection_, screen);
  const int width = DisplayWidth(connection_, screen);
  const int height = DisplayHeight(connection_, screen);
  XImage* image =
      XCreateImage(connection_, DefaultVisual(connection_, screen),
                   DefaultDepth(connection_, screen), ZPixmap, 0, nullptr, width, height, 32, 0);
  // Must come from malloc, because XDestroyImage frees it with free. The size of a line is known
  // only now, since XCreateImage worked it out from the depth.
  image->data =
      static_cast<char*>(std::malloc(static_cast<std::size_t>(image->bytes_per_line) * height));
  const Visual* visual = DefaultVisual(connection_, screen);
  const auto channel = [](unsigned long value, unsigned long mask) {
    // The 8-bit value cut to the mask's bits, or widened to them by repeating its top bits, as
    // 8-bit pictures are shown on deeper screens; in the mask's place.
    const int shift = __builtin_ctzl(mask);
    const int bits = __builtin_popcountl(mask);
    // For the value 0x80, a mask of five bits gives 0x80 >> 3 = 0x10, and one of ten bits gives
    // 0x200 | 0x02 = 0x202.
    const unsigned long v =
        bits <= 8 ? value >> (8 - bits) : value << (bits - 8) | value >> (16 - bits);
    return v << shift;
  };
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t c = pattern(x, y);
      XPutPixel(image, x, y,
                channel(c >> 16 & 0xFF, visual->red_mask) |
                    channel(c >> 8 & 0xFF, visual->green_mask) |
                    channel(c & 0xFF, visual->blue_mask));
    }
  }
  const Pixmap picture =
      XCreatePixmap(connection_, root, width, height, DefaultDepth(connection_, screen));
  GC gc = XCreateGC(connection_, picture, 0, nullptr);
  XPutImage(connection_, picture, gc, image, 0, 0, 0, 0, width, height);
  XSetWindowBackgroundPixmap(connection_, root, picture);
  // Setting the background does not repaint what is already visible; clearing the window does.
  XClearWindow(connection_, root);
  XFreeGC(connection_, gc);
  // The server keeps the pixmap for as long as it is the background; this gives up only the
  // client's name for it.
  XFreePixmap(connection_, picture);
  XDestroyImage(image);
  XSync(connection_, False);
}

// Reads the root window with the windows shown on it. The pixels stay in the format of the
// screen's visual and are not converted to XRGB, so pictures compare only between screens of the
// same format.
Screenshot XvfbServer::Shoot(int screen) {
  Screenshot shot{DisplayWidth(connection_, screen), DisplayHeight(connection_, screen), {}};
  XImage* image = XGetImage(connection_, RootWindow(connection_, screen), 0, 0, shot.width,
                            shot.height, AllPlanes, ZPixmap);
  const Visual* visual = DefaultVisual(connection_, screen);
  // Bits outside the three channels have no defined meaning and could make equal pictures differ.
  const unsigned long colour = visual->red_mask | visual->green_mask | visual->blue_mask;
  shot.pixels.resize(static_cast<std::size_t>(shot.width) * shot.height);
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      shot.pixels[static_cast<std::size_t>(y) * shot.width + x] =
          static_cast<std::uint32_t>(XGetPixel(image, x, y) & colour);
    }
  }
  XDestroyImage(image);
  return shot;
}

namespace {

// The first window at or under `window` that has a WM_CLASS: the window itself, or the program's
// window in a frame that a window manager put around it.
std::optional<TopWindow> ClientAt(::Display* display, Window window) {
  XClassHint hint{};
  if (XGetClassHint(display, window, &hint)) {
    XWindowAttributes a{};
    XGetWindowAttributes(display, window, &a);
    int x = 0;
    int y = 0;
    Window child = None;
    // The x and y of the attributes are relative to the parent, which may be a frame. Translating
    // the window's own origin gives its place on the root window.
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    TopWindow w{window,        x, y, a.width, a.height, a.override_redirect != 0, hint.res_name,
                hint.res_class};
    XFree(hint.res_name);
    XFree(hint.res_class);
    return w;
  }
  Window root = None;
  Window parent = None;
  Window* children = nullptr;
  unsigned count = 0;
  std::optional<TopWindow> found;
  if (XQueryTree(display, window, &root, &parent, &children, &count)) {
    // Searches depth first and stops at the first match, so one client is reported for each
    // top-level window.
    for (unsigned i = 0; i < count && !found; ++i) found = ClientAt(display, children[i]);
    if (children != nullptr) XFree(children);
  }
  return found;
}

}  // namespace

// Lists the visible children of the root window from the bottom of the stack to the top, which is
// the order of XQueryTree.
std::vector<TopWindow> XvfbServer::MappedWindows() {
  std::vector<TopWindow> out;
  Window root = None;
  Window parent = None;
  Window* children = nullptr;
  unsigned count = 0;
  XQueryTree(connection_, DefaultRootWindow(connection_), &root, &parent, &children, &count);
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes a{};
    // A window may be gone since the query; the call then returns 0 and the window is skipped.
    if (!XGetWindowAttributes(connection_, children[i], &a) || a.map_state != IsViewable) continue;
    if (std::optional<TopWindow> client = ClientAt(connection_, children[i])) {
      out.push_back(*client);
    } else {
      // Without a WM_CLASS anywhere inside, the outer window itself is listed with empty names.
      // Its parent is the root window, so its x and y need no translation.
      out.push_back({children[i], a.x, a.y, a.width, a.height, a.override_redirect != 0, {}, {}});
    }
  }
  if (children != nullptr) XFree(children);
  return out;
}

// Asks the window to close as a window manager does when the user clicks the close button. The
// program decides what to do; nothing is destroyed here.
void XvfbServer::SendDeleteWindow(Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(connection_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(connection_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask, the event goes to the client that created the window.
  XSendEvent(connection_, window, False, NoEventMask, &event);
  XSync(connection_, False);
}

// Climbs from parent to parent up to the direct child of the root window. That is the manager's
// frame, or the window itself when it has none. If a query fails, the last window reached is
// returned.
Window XvfbServer::FrameOf(Window window) {
  const Window top = DefaultRootWindow(connection_);
  for (;;) {
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(connection_, window, &root, &parent, &children, &count)) return window;
    if (children != nullptr) XFree(children);
    if (parent == top || parent == None) return window;
    window = parent;
  }
}

namespace {

// The window that the property `name` of `window` names; None when it names none.
Window WindowProperty(::Display* display, Window window, Atom name) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  Window value = None;
  if (XGetWindowProperty(display, window, name, 0, 1, False, XA_WINDOW, &type, &format, &count,
                         &after, &data) == Success &&
      type == XA_WINDOW && format == 32 && count == 1) {
    // Xlib delivers items of format 32 as longs, also where a long has 64 bits, so the data cannot
    // be read as a 32-bit type.
    value = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
  }
  if (data != nullptr) XFree(data);
  return value;
}

}  // namespace

// The manager must own the selection for screen 0, and the window named on the root window must
// name itself in the same property. The second step rules out a property left by a manager that
// has ended, as its window is gone.
bool XvfbServer::ManagerReady() {
  if (XGetSelectionOwner(connection_, XInternAtom(connection_, "WM_S0", False)) == None) {
    return false;
  }
  const Atom check = XInternAtom(connection_, "_NET_SUPPORTING_WM_CHECK", False);
  const Window support = WindowProperty(connection_, DefaultRootWindow(connection_), check);
  return support != None && WindowProperty(connection_, support, check) == support;
}

// Meant to be called repeatedly until it is true. The first call creates and maps a small probe
// window, which stays in probe_ between calls; the answer is yes once a manager has put WM_STATE
// on it. The probe is then destroyed, so that it does not show up among the windows under test.
bool XvfbServer::ManagerTakesWindows() {
  const Window root = DefaultRootWindow(connection_);
  if (probe_ == None) probe_ = XCreateSimpleWindow(connection_, root, 0, 0, 10, 10, 0, 0, 0);
  XMapWindow(connection_, probe_);
  const Atom wmState = XInternAtom(connection_, "WM_STATE", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  XGetWindowProperty(connection_, probe_, wmState, 0, 2, False, AnyPropertyType, &type, &format,
                     &count, &after, &data);
  if (data != nullptr) XFree(data);
  // The type None means that the window has no such property yet.
  if (type == None) return false;
  XDestroyWindow(connection_, probe_);
  XSync(connection_, False);
  probe_ = None;
  return true;
}

// Makes sure that some key types `plain`. When one does already, the mapping stays as it is, and
// `shifted` is not looked at. Otherwise the first key code without any symbol gets both. False
// when the mapping cannot be read or no code is free.
bool XvfbServer::AddKey(KeySym plain, KeySym shifted) {
  int first = 0;
  int last = 0;
  XDisplayKeycodes(connection_, &first, &last);
  int perCode = 0;
  KeySym* map =
      XGetKeyboardMapping(connection_, static_cast<KeyCode>(first), last - first + 1, &perCode);
  if (map == nullptr) return false;
  // 0 can stand for "none found", because X key codes begin at 8.
  int free = 0;
  bool present = false;
  for (int code = first; code <= last && !present; ++code) {
    // The map is one flat array with perCode symbols for each code, beginning at `first`.
    const KeySym* symbols = map + static_cast<std::ptrdiff_t>(code - first) * perCode;
    bool empty = true;
    for (int i = 0; i < perCode; ++i) {
      present = present || symbols[i] == plain;
      empty = empty && symbols[i] == NoSymbol;
    }
    if (empty && free == 0) free = code;
  }
  XFree(map);
  if (present) return true;
  if (free == 0) return false;
  KeySym symbols[] = {plain, shifted};
  XChangeKeyboardMapping(connection_, free, 2, symbols, 1);
  XSync(connection_, False);
  return true;
}

Window XvfbServer::Focus() {
  Window focus = None;
  int revert = 0;
  XGetInputFocus(connection_, &focus, &revert);
  return focus;
}

void XvfbServer::DeclareMonitors(const std::vector<Monitor>& monitors) {
  // The server forgets a monitor without outputs when the client that declared it goes: this
  // test's connection, which lasts as long as the server.
  const Window root = DefaultRootWindow(connection_);
  for (const Monitor& monitor : monitors) {
    XRRMonitorInfo* info = XRRAllocateMonitor(connection_, 0);
    // The counter runs on over several calls, so names do not repeat and ForgetMonitors can build
    // them again.
    const std::string name = "QUARBEL-TEST-" + std::to_string(declared_++);
    info->name = XInternAtom(connection_, name.c_str(), False);
    info->x = monitor.x;
    info->y = monitor.y;
    info->width = monitor.width;
    info->height = monitor.height;
    // Millimetres at about 96 dots per inch.
    info->mwidth = monitor.width * 254 / 960;
    // A height of 1200 gives 1200 * 254 / 960 = 317 millimetres, rounded down.
    info->mheight = monitor.height * 254 / 960;
    XRRSetMonitor(connection_, root, info);
    XRRFreeMonitors(info);
  }
  XSync(connection_, False);
}

void XvfbServer::ForgetMonitors() {
  for (int i = 0; i < declared_; ++i) {
    const std::string name = "QUARBEL-TEST-" + std::to_string(i);
    XRRDeleteMonitor(connection_, DefaultRootWindow(connection_),
                     XInternAtom(connection_, name.c_str(), False));
  }
  declared_ = 0;
  XSync(connection_, False);
}

// Tries the grab and gives it back at once; it fails while another client holds the keyboard. A
// grab by this same connection does not stand in the way, so a call after HoldKeyboard succeeds
// and ends that hold.
bool XvfbServer::CanGrabKeyboard() {
  const bool grabbed = XGrabKeyboard(connection_, DefaultRootWindow(connection_), False,
                                     GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
  if (grabbed) XUngrabKeyboard(connection_, CurrentTime);
  XSync(connection_, False);
  return grabbed;
}

bool XvfbServer::CanGrabPointer() {
  const bool grabbed =
      XGrabPointer(connection_, DefaultRootWindow(connection_), False, ButtonPressMask,
                   GrabModeAsync, GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
  if (grabbed) XUngrabPointer(connection_, CurrentTime);
  XSync(connection_, False);
  return grabbed;
}

// Keeps the keyboard, so that grabs by other clients fail until ReleaseKeyboard or the end of the
// connection.
bool XvfbServer::HoldKeyboard() {
  const bool grabbed = XGrabKeyboard(connection_, DefaultRootWindow(connection_), False,
                                     GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
  XSync(connection_, False);
  return grabbed;
}

void XvfbServer::ReleaseKeyboard() {
  XUngrabKeyboard(connection_, CurrentTime);
  XSync(connection_, False);
}

void XvfbServer::WatchCreations() {
  XSelectInput(connection_, DefaultRootWindow(connection_), SubstructureNotifyMask);
  // True discards the events already queued, so that counting starts from here.
  XSync(connection_, True);
}

// Counts the windows created directly under the root window since WatchCreations or the last call,
// as counted events leave the queue. The XSync first brings in those still on their way.
int XvfbServer::CreatedSince() {
  XSync(connection_, False);
  int created = 0;
  XEvent event;
  while (XCheckTypedEvent(connection_, CreateNotify, &event)) ++created;
  return created;
}

// A window on a connection of its own that receives key events. When the display cannot be opened,
// the connection stays null and the methods answer false or 0.
KeySpy::KeySpy(const std::string& display) : connection_(XOpenDisplay(display.c_str())) {
  if (connection_ == nullptr) return;
  XSetWindowAttributes attributes{};
  attributes.event_mask = KeyPressMask | KeyReleaseMask | StructureNotifyMask;
  // Keeps a window manager from framing the window or placing it elsewhere.
  attributes.override_redirect = True;
  window_ = XCreateWindow(connection_, DefaultRootWindow(connection_), 10, 10, 100, 100, 0,
                          CopyFromParent, InputOutput, CopyFromParent,
                          CWEventMask | CWOverrideRedirect, &attributes);
  XMapRaised(connection_, window_);
  XSync(connection_, False);
}

KeySpy::~KeySpy() {
  if (connection_ != nullptr) XCloseDisplay(connection_);
}

// Not a mere question: it sets the focus to the window and then reads back whether the server
// accepted that.
bool KeySpy::Focused() {
  if (connection_ == nullptr) return false;
  XSetInputFocus(connection_, window_, RevertToParent, CurrentTime);
  Window focus = None;
  int revert = 0;
  XGetInputFocus(connection_, &focus, &revert);
  return focus == window_;
}

// The total since the window was made, not since the last call. Presses and releases both count,
// so a key struck once adds 2.
int KeySpy::Keys() {
  if (connection_ == nullptr) return 0;
  XSync(connection_, False);
  XEvent event;
  while (XCheckWindowEvent(connection_, window_, KeyPressMask | KeyReleaseMask, &event)) ++keys_;
  return keys_;
}

// The direct children that the main thread of `pid` started, as Linux lists them in /proc. Empty
// when the process is gone.
std::vector<int> ChildrenOf(int pid) {
  std::vector<int> children;
  std::ifstream list("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
  for (int child = 0; list >> child;) children.push_back(child);
  return children;
}

// An empty string when the file cannot be opened, the same as for an empty file.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// With a reference, waits until a picture equals it; without one, until two successive pictures
// are equal. `picture` receives the last one taken even on failure, so that a test can show it,
// and is empty if none could be taken.
bool PictureSettles(const std::function<std::optional<Screenshot>()>& shoot,
                    const std::optional<Screenshot>& reference,
                    std::optional<Screenshot>& picture) {
  std::optional<Screenshot> last;
  const bool settled = PollUntil([&] {
    std::optional<Screenshot> shot = shoot();
    // A failed attempt leaves the previous picture in place for the next comparison.
    if (!shot) return false;
    const bool done =
        reference ? shot->pixels == reference->pixels : last && shot->pixels == last->pixels;
    last = std::move(shot);
    return done;
  });
  picture = std::move(last);
  return settled;
}

// Asks before it looks at the clock, so `done` runs at least once even with a limit of zero. The
// limit does not interrupt a call of `done` that takes long.
bool PollUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

}  // namespace x11test
