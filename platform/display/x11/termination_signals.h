// SIGTERM, SIGINT and SIGHUP, as a program that another one starts and stops (xscreensaver with
// its hacks) must take them: each ends the program in its own way, so a wait for input watches
// them. Handlers are installed for the object's life, whatever disposition was inherited.
#pragma once

#include <csignal>

namespace platform::display::x11 {

class TerminationSignals {
 public:
  TerminationSignals();
  ~TerminationSignals();
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

  // Readable once a signal has come: to be polled beside the X connection.
  int fd() const { return pipe_[0]; }
  bool Received() const;

 private:
  int pipe_[2] = {-1, -1};
  struct sigaction previous_[3] = {};
};

}  // namespace platform::display::x11
