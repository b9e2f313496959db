// Frames on their way from the program to the threads that encode them. At most `frames` frames
// are out at a time (queued, or taken and not yet given back), and no more than take kMaxBytes
// unless that is a single frame, so that a recording's memory stays bounded however slow the
// encoding; a frame is copied into the pixels of one given back.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

namespace platform::app {

struct QueuedFrame {
  int index = 0;  // from 0, in the order of Push
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // XRGB, row by row from the top
};

class FrameQueue {
 public:
  // Nine frames of 1920x1080, two of 3840x2160.
  static constexpr std::size_t kMaxBytes = std::size_t{80} << 20;

  explicit FrameQueue(std::size_t frames) : frames_(frames) {}

  // Copies the frame in, waiting while there is no room for it; false once stopped. Frames come
  // from one thread.
  bool Push(int width, int height, const std::uint32_t* pixels);
  // The next frame, waiting for one; none once closed and empty, or once stopped.
  std::optional<QueuedFrame> Pop();
  // Gives back the pixels of a frame that Pop returned, once they have been encoded.
  void GiveBack(std::vector<std::uint32_t> pixels);
  // No more frames come: Pop returns those still queued, then none.
  void Close();
  // The frames are no longer wanted (writing has failed): Push and Pop return at once.
  void Stop();

 private:
  const std::size_t frames_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<QueuedFrame> queued_;
  std::vector<std::vector<std::uint32_t>> spare_;
  std::size_t out_ = 0;
  int pushed_ = 0;
  bool closed_ = false;
  bool stopped_ = false;
};

}  // namespace platform::app
