#include "app/monitor_savers.h"

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "base/exit_status.h"

namespace platform::app {
namespace {

// The status of a child as the runner ends with it: a signal as a shell gives it.
int StatusOf(int waited) {
  if (WIFEXITED(waited)) return WEXITSTATUS(waited);
  return 128 + WTERMSIG(waited);
}

// Ends the savers that are still running, and waits for them.
void EndAll(const std::vector<pid_t>& children) {
  for (pid_t child : children) kill(child, SIGTERM);
  for (pid_t child : children) waitpid(child, nullptr, 0);
}

// One unguarded saver on each monitor, until one of them ends.
int RunOnMonitors(const display::OpenRequest& request, const std::vector<Rect>& monitors,
                  const SaverProgram& program) {
  // Made before the savers start, which take their pictures of their own monitors only.
  const std::unique_ptr<display::Blackout> between = display::CoverBetween(request, monitors);
  const pid_t runner = getpid();
  std::vector<pid_t> children;
  // The black's connection, then a process descriptor for each saver.
  std::vector<pollfd> watched = {{between != nullptr ? between->ConnectionFd() : -1, POLLIN, 0}};
  std::fflush(nullptr);
  const std::vector<display::OpenRequest> seats = MonitorRequests(request, monitors, runner, false);
  for (const display::OpenRequest& seat : seats) {
    const pid_t child = fork();
    if (child == 0) {
      // Should the runner be killed, its savers go with it.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (getppid() != runner) std::_Exit(0);
      std::exit(program(seat, nullptr, Instances::Held));
    }
    if (child < 0) {
      // No process for another saver: the one of the first monitor runs here, alone.
      EndAll(children);
      for (const pollfd& fd : watched) {
        if (&fd != &watched.front() && fd.fd >= 0) close(fd.fd);
      }
      return program(seats.front(), nullptr, Instances::Held);
    }
    children.push_back(child);
    watched.push_back({static_cast<int>(syscall(SYS_pidfd_open, child, 0)), POLLIN, 0});
  }
  // Without process descriptors, the savers' ends are looked for every few milliseconds.
  const bool described =
      std::all_of(watched.begin() + 1, watched.end(), [](const pollfd& fd) { return fd.fd >= 0; });
  int status = kStatusNoDisplay;
  for (;;) {
    // The runner has no children but its savers: the first that ends ends the run.
    int waited = 0;
    const pid_t ended = waitpid(-1, &waited, WNOHANG);
    if (ended > 0) {
      status = StatusOf(waited);
      std::erase(children, ended);
      break;
    }
    if (ended < 0) break;
    poll(watched.data(), watched.size(), described ? -1 : 5);
    if (between != nullptr) between->Pump();
  }
  for (std::size_t i = 1; i < watched.size(); ++i) {
    if (watched[i].fd >= 0) close(watched[i].fd);
  }
  EndAll(children);
  return status;
}

}  // namespace

std::vector<display::OpenRequest> MonitorRequests(const display::OpenRequest& request,
                                                  const std::vector<Rect>& monitors, long runner,
                                                  bool guarded) {
  if (monitors.empty()) return {request};
  std::vector<display::OpenRequest> seats;
  for (const Rect& monitor : monitors) {
    display::OpenRequest seat = request;
    seat.monitor = display::MonitorShare{.area = monitor,
                                         .monitors = monitors,
                                         .runner = runner,
                                         .takesInput = !guarded && seats.empty()};
    seats.push_back(std::move(seat));
  }
  return seats;
}

MonitorLayout ReadLayout(const display::OpenRequest& request) {
  MonitorLayout layout{display::SaverMonitors(request), std::nullopt};
  if (layout.monitors.empty()) return layout;
  layout.lock.emplace(kernel::InstanceMode::Saver);
  if (layout.lock->AnotherInstanceRunning()) layout = {};
  return layout;
}

int RunUnguarded(const display::OpenRequest& request, const SaverProgram& program) {
  for (;;) {
    const MonitorLayout layout = ReadLayout(request);
    const int status = layout.monitors.empty() ? program(request, nullptr, Instances::One)
                                               : RunOnMonitors(request, layout.monitors, program);
    if (status != kStatusMonitorsChanged) return status;
  }
}

}  // namespace platform::app
