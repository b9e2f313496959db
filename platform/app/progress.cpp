/*
 * Draws one status line by going back to its start and writing over it. Show holds itself back by
 * the time of the last drawing, and shown_ tells Clear whether there is a line to take away. A
 * descriptor that is no terminal is kept as -1, which makes both do nothing.
 */
#include "app/progress.h"

#include <cstdio>
#include <string_view>

namespace platform::app {
namespace {

constexpr auto kRedrawEvery = std::chrono::milliseconds(100);
constexpr std::string_view kClearLine = "\r\033[K";

void Put(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = write(fd, text.data(), text.size());
    if (n <= 0) return;  // a terminal that cannot be written to gets no progress
    text.remove_prefix(static_cast<size_t>(n));
  }
}

}  // namespace

Progress::Progress(int total, int fd)
    : fd_(isatty(fd) ? fd : -1), total_(total), start_(Clock::now()) {}

void Progress::Show(int done) {
  if (fd_ < 0) return;
  const Clock::time_point now = Clock::now();
  if (shown_ && done < total_ && now - drawn_ < kRedrawEvery) return;
  const double seconds = std::chrono::duration<double>(now - start_).count();
  char line[96];
  int length = std::snprintf(line, sizeof(line), "\rquarbel: %d of %d frames", done, total_);
  // Avoids dividing by zero and leaves the rate out until a frame is done.
  if (seconds > 0 && done > 0) {
    length +=
        std::snprintf(line + length, sizeof(line) - length, ", %.1f frames/s", done / seconds);
  }
  Put(fd_, std::string_view(line, static_cast<size_t>(length)));
  // Without the carriage return, erasing starts behind the new text and spares it.
  Put(fd_, kClearLine.substr(1));  // what is left of a longer line before
  drawn_ = now;
  shown_ = true;
}

void Progress::Clear() {
  if (!shown_) return;
  Put(fd_, kClearLine);
  shown_ = false;
}

}  // namespace platform::app
