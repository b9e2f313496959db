#include "display/x11/getimage.h"

#include <X11/Xatom.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace platform::display::x11 {
namespace {

constexpr char kProgram[] = "xscreensaver-getimage";
// Where Debian keeps it and its own helpers, when xscreensaver has not put its folder on the PATH.
constexpr char kFolder[] = "/usr/libexec/xscreensaver";
constexpr char kInstalled[] = "/usr/libexec/xscreensaver/xscreensaver-getimage";
constexpr char kScreenshotProperty[] = "_SCREENSAVER_SCREENSHOT";
// An image file may take a while to load and scale; a hung helper must not stop the hack.
constexpr auto kLimit = std::chrono::seconds(20);
constexpr auto kPoll = std::chrono::milliseconds(5);

std::string Hex(unsigned long id) {
  char text[32];
  std::snprintf(text, sizeof(text), "0x%lx", id);
  return text;
}

// This program's environment with xscreensaver's folder at the end of the PATH, where the helper
// finds helpers of its own (xscreensaver-getimage-file for image files) when the program was not
// started by xscreensaver, which puts it there.
std::vector<std::string> HelperEnvironment() {
  std::vector<std::string> environment;
  bool path = false;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string text = *entry;
    if (text.starts_with("PATH=")) {
      path = true;
      const std::string folders = ":" + text.substr(5) + ":";
      if (folders.find(std::string(":") + kFolder + ":") == std::string::npos) {
        text += std::string(":") + kFolder;
      }
    }
    environment.push_back(std::move(text));
  }
  if (!path) environment.push_back(std::string("PATH=/usr/bin:/bin:") + kFolder);
  return environment;
}

// Starts the helper with the program's own X connection closed in it.
pid_t Start(XConnection& connection, Window of, Pixmap pixmap) {
  const int fd = ConnectionNumber(connection.display());
  fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC);
  std::string window = Hex(of);
  std::string drawable = Hex(pixmap);
  char* argv[] = {const_cast<char*>(kProgram), window.data(), drawable.data(), nullptr};
  std::vector<std::string> environment = HelperEnvironment();
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, kProgram, nullptr, nullptr, argv, envp.data()) == 0) return pid;
  if (posix_spawn(&pid, kInstalled, nullptr, nullptr, argv, envp.data()) == 0) return pid;
  return 0;
}

// Waits for the helper: true when it ended well.
bool Wait(pid_t pid, TerminationSignals& signals) {
  const auto end = std::chrono::steady_clock::now() + kLimit;
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (done < 0) return false;
    if (signals.Received() || std::chrono::steady_clock::now() > end) {
      kill(pid, SIGTERM);
      waitpid(pid, &status, 0);
      return false;
    }
    std::this_thread::sleep_for(kPoll);
  }
}

// What the user's settings in ~/.xscreensaver let xscreensaver-getimage choose from; none when
// there is no such file.
struct Choices {
  bool desktop = false;
  bool videoFrames = false;
  bool imageFiles = false;
};

bool SaysTrue(std::string value) {
  for (char& c : value) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return value == "true" || value == "yes" || value == "on" || value == "1";
}

std::optional<Choices> UserChoices() {
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == 0) return std::nullopt;
  std::ifstream file(std::string(home) + "/.xscreensaver");
  if (!file) return std::nullopt;
  Choices choices;
  std::string line;
  while (std::getline(file, line)) {
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    const std::size_t start = line.find_first_not_of(" \t");
    const std::string name = line.substr(start, colon - start);
    const std::size_t from = line.find_first_not_of(" \t", colon + 1);
    const std::size_t to = line.find_last_not_of(" \t\r");
    const std::string value = from == std::string::npos ? "" : line.substr(from, to + 1 - from);
    if (name == "grabDesktopImages") choices.desktop = SaysTrue(value);
    if (name == "grabVideoFrames") choices.videoFrames = SaysTrue(value);
    if (name == "chooseRandomImages") choices.imageFiles = SaysTrue(value);
  }
  return choices;
}

// Whether xscreensaver-getimage can have a copy of the desktop for the window: xscreensaver and
// its settings leave the one they took on the window, and for the root window or a top-level one
// the helper takes it itself.
bool DesktopWithinReach(XConnection& connection) {
  ::Display* display = connection.display();
  const Window target = connection.target();
  if (target == connection.root()) return true;
  const Atom property = XInternAtom(display, kScreenshotProperty, True);
  if (property != None) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const int read = XGetWindowProperty(display, target, property, 0, 1, False, XA_PIXMAP, &type,
                                        &format, &items, &after, &data);
    if (data != nullptr) XFree(data);
    if (read == Success && type == XA_PIXMAP && items == 1) return true;
  }
  Window root = None;
  Window parent = None;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, target, &root, &parent, &children, &count) == 0) return true;
  if (children != nullptr) XFree(children);
  return parent == root;
}

}  // namespace

bool DesktopWithheld(XConnection& connection) {
  const std::optional<Choices> choices = UserChoices();
  const bool desktopOnly =
      !choices || (choices->desktop && !choices->videoFrames && !choices->imageFiles);
  return desktopOnly && !DesktopWithinReach(connection);
}

bool GetImage(XConnection& connection, Window of, FrameImage& image, TerminationSignals& signals) {
  ::Display* display = connection.display();
  const Pixmap pixmap = XCreatePixmap(display, connection.target(), image.width(), image.height(),
                                      connection.depth());
  if (!connection.SyncSucceeded()) return false;
  const pid_t pid = Start(connection, of, pixmap);
  bool read = pid != 0 && Wait(pid, signals) && image.Read(pixmap);
  XFreePixmap(display, pixmap);
  return connection.SyncSucceeded() && read;
}

}  // namespace platform::display::x11
