// SIGTERM, SIGINT and SIGHUP, as a program that another one starts and stops (xscreensaver with
// its hacks) must take them, and SIGUSR1, with which xsecurelock asks its saver to start over:
// each ends the run, so a wait for input watches them. Handlers are installed for the object's
// life, whatever disposition was inherited.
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
  // Whether one of the signals has come; takes what has come since it was last asked.
  bool Received();
  // Whether the run is to start over rather than end: SIGUSR1 has come and none of the others.
  bool StartOver() const { return startOver_ && !end_; }

 private:
  int pipe_[2] = {-1, -1};
  struct sigaction previous_[4] = {};
  bool end_ = false;
  bool startOver_ = false;
};

}  // namespace platform::display::x11
