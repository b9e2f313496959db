#include "display/x11/getimage.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

extern char** environ;

namespace platform::display::x11 {
namespace {

constexpr char kProgram[] = "xscreensaver-getimage";
// Where Debian keeps it, when xscreensaver has not put its folder on the PATH.
constexpr char kInstalled[] = "/usr/libexec/xscreensaver/xscreensaver-getimage";
// An image file may take a while to load and scale; a hung helper must not stop the hack.
constexpr auto kLimit = std::chrono::seconds(20);
constexpr auto kPoll = std::chrono::milliseconds(5);

std::string Hex(unsigned long id) {
  char text[32];
  std::snprintf(text, sizeof(text), "0x%lx", id);
  return text;
}

// Starts the helper with the program's own X connection closed in it.
pid_t Start(XConnection& connection, Pixmap pixmap) {
  const int fd = ConnectionNumber(connection.display());
  fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC);
  std::string window = Hex(connection.target());
  std::string drawable = Hex(pixmap);
  char* argv[] = {const_cast<char*>(kProgram), window.data(), drawable.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, kProgram, nullptr, nullptr, argv, environ) == 0) return pid;
  if (posix_spawn(&pid, kInstalled, nullptr, nullptr, argv, environ) == 0) return pid;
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

}  // namespace

bool GetImage(XConnection& connection, FrameImage& image, TerminationSignals& signals) {
  ::Display* display = connection.display();
  const Pixmap pixmap = XCreatePixmap(display, connection.target(), connection.width(),
                                      connection.height(), connection.depth());
  if (!connection.SyncSucceeded()) return false;
  const pid_t pid = Start(connection, pixmap);
  bool read = pid != 0 && Wait(pid, signals) && image.Read(pixmap);
  XFreePixmap(display, pixmap);
  return connection.SyncSucceeded() && read;
}

}  // namespace platform::display::x11
