// How far a recording has come, on one line of standard error while it runs: the frames done
// of all and how many a second, redrawn in place and cleared at the end. Shown only when
// standard error is a terminal: a log or a pipe gets nothing.
#pragma once

#include <unistd.h>

#include <chrono>

namespace platform::app {

class Progress {
 public:
  // `total` frames in all, shown on `fd` if it is a terminal.
  explicit Progress(int total, int fd = STDERR_FILENO);
  ~Progress() { Clear(); }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  // `done` frames of the total are done. The line is redrawn a few times a second at most, and
  // always for the last frame.
  void Show(int done);
  // Takes the line away, leaving the cursor where it was before the first one.
  void Clear();

 private:
  using Clock = std::chrono::steady_clock;

  const int fd_;  // -1 when not a terminal
  const int total_;
  const Clock::time_point start_;
  Clock::time_point drawn_{};
  bool shown_ = false;
};

}  // namespace platform::app
