#include "app/guardian.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "base/exit_status.h"
#include "display/lock_cover.h"
#include "display/open_display.h"

namespace platform::app {
namespace {

constexpr int kHandoverWait = 3000;  // milliseconds

// Statuses after which starting the program again would not help, or is not wanted.
bool Final(int status) {
  if (!WIFEXITED(status)) return false;
  const int code = WEXITSTATUS(status);
  return code == 0 || code == kStatusNoDisplay || code == kStatusDisplayLost ||
         code == kStatusCouldNotLock;
}

// Serves the child's requests for the grabs until it ends; its wait status.
int Watch(pid_t child, int link, display::LockCover& cover) {
  const int ended = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
  for (;;) {
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) {
      if (ended >= 0) close(ended);
      return status;
    }
    pollfd fds[2] = {{link, POLLIN, 0}, {ended, POLLIN, 0}};
    // Without a process descriptor, the child's end is looked for every few milliseconds.
    if (poll(fds, 2, ended >= 0 ? -1 : 5) <= 0 || (fds[0].revents & POLLIN) == 0) continue;
    char request = 0;
    if (read(link, &request, 1) != 1) continue;
    if (cover.grabbed()) cover.Release();
    const char done = 1;
    while (write(link, &done, 1) < 0 && errno == EINTR) {
    }
  }
}

}  // namespace

void GrabHandover::Take() {
  const char request = 1;
  if (write(fd_, &request, 1) != 1) return;
  pollfd answer{fd_, POLLIN, 0};
  char done = 0;
  if (poll(&answer, 1, kHandoverWait) == 1) {
    while (read(fd_, &done, 1) < 0 && errno == EINTR) {
    }
  }
}

int RunGuarded(const display::OpenRequest& request,
               const std::function<int(GrabHandover*)>& program) {
  std::string error;
  std::unique_ptr<display::LockCover> cover = display::OpenLockCover(request, error);
  int link[2];
  if (cover == nullptr || socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, link) != 0) {
    return program(nullptr);
  }
  for (;;) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
      close(cover->ConnectionFd());
      close(link[0]);
      GrabHandover handover(link[1]);
      std::exit(program(&handover));
    }
    if (child < 0) {
      // No process for the program: keep the screens covered and try again.
      cover->Cover();
      usleep(100000);
      continue;
    }
    const int status = Watch(child, link[0], *cover);
    if (Final(status)) return WEXITSTATUS(status);
    cover->Cover();
  }
}

}  // namespace platform::app
