#include "display/x11/termination_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace platform::display::x11 {
namespace {

constexpr int kSignals[3] = {SIGTERM, SIGINT, SIGHUP};
int g_writeEnd = -1;

void OnSignal(int) {
  if (g_writeEnd >= 0) {
    const char byte = 1;
    [[maybe_unused]] ssize_t written = write(g_writeEnd, &byte, 1);
  }
}

}  // namespace

TerminationSignals::TerminationSignals() {
  if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) pipe_[0] = pipe_[1] = -1;
  g_writeEnd = pipe_[1];
  struct sigaction action = {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &action, &previous_[i]);
}

TerminationSignals::~TerminationSignals() {
  for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &previous_[i], nullptr);
  g_writeEnd = -1;
  for (int fd : pipe_) {
    if (fd >= 0) close(fd);
  }
}

bool TerminationSignals::Received() const {
  pollfd readable{pipe_[0], POLLIN, 0};
  return pipe_[0] >= 0 && poll(&readable, 1, 0) > 0;
}

}  // namespace platform::display::x11
