/*
 * Turns signals into bytes on a pipe: the handler only writes, and Received drains the pipe and
 * sets flags that stay set. The write end is one global, so one object at a time can serve.
 */
#include "display/x11/termination_signals.h"

#include <fcntl.h>
#include <unistd.h>

namespace platform::display::x11 {
namespace {

constexpr int kSignals[4] = {SIGTERM, SIGINT, SIGHUP, SIGUSR1};
int g_writeEnd = -1;

// Writes the signal's number, which fits in a byte.
void OnSignal(int signal) {
  if (g_writeEnd >= 0) {
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] ssize_t written = write(g_writeEnd, &byte, 1);
  }
}

}  // namespace

TerminationSignals::TerminationSignals() {
  // Non-blocking, so that a full pipe does not hold up the handler and an empty one ends the loop
  // in Received.
  if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) pipe_[0] = pipe_[1] = -1;
  g_writeEnd = pipe_[1];
  struct sigaction action = {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int i = 0; i < 4; ++i) sigaction(kSignals[i], &action, &previous_[i]);
}

TerminationSignals::~TerminationSignals() {
  // The old handlers come back before the pipe closes, so that a late signal does not write to a
  // closed descriptor.
  for (int i = 0; i < 4; ++i) sigaction(kSignals[i], &previous_[i], nullptr);
  g_writeEnd = -1;
  for (int fd : pipe_) {
    if (fd >= 0) close(fd);
  }
}

bool TerminationSignals::Received() {
  char bytes[64];
  ssize_t n;
  while (pipe_[0] >= 0 && (n = read(pipe_[0], bytes, sizeof(bytes))) > 0) {
    for (ssize_t i = 0; i < n; ++i) (bytes[i] == SIGUSR1 ? startOver_ : end_) = true;
  }
  return end_ || startOver_;
}

}  // namespace platform::display::x11
