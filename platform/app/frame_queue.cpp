/*
 * Passes frames from one producer to the encoding threads under one mutex and one condition
 * variable. Push reserves a place and Pop hands the frame over, but only GiveBack frees the place,
 * so each popped frame must be given back or Push may wait for good.
 */
#include "app/frame_queue.h"

namespace platform::app {

bool FrameQueue::Push(int width, int height, const std::uint32_t* pixels) {
  const std::size_t size = static_cast<std::size_t>(width) * height;
  QueuedFrame frame{0, width, height, {}};
  {
    std::unique_lock lock(mutex_);
    const std::size_t frameBytes = size * sizeof(std::uint32_t);
    changed_.wait(lock, [&] {
      // With nothing out, a frame of any size is let in; otherwise one above kMaxBytes would wait
      // forever.
      return stopped_ || out_ == 0 || (out_ < frames_ && (out_ + 1) * frameBytes <= kMaxBytes);
    });
    if (stopped_) return false;
    // Counted before the copy, so the limit also covers a frame still being copied outside the
    // lock.
    ++out_;
    if (!spare_.empty()) {
      frame.pixels = std::move(spare_.back());
      spare_.pop_back();
    }
  }
  // The copy is made while the encoding threads go on.
  frame.pixels.assign(pixels, pixels + size);
  {
    std::lock_guard lock(mutex_);
    frame.index = pushed_++;
    queued_.push_back(std::move(frame));
  }
  changed_.notify_all();
  return true;
}

std::optional<QueuedFrame> FrameQueue::Pop() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return stopped_ || closed_ || !queued_.empty(); });
  // After Close the queued frames still come out; after Stop none do.
  if (stopped_ || queued_.empty()) return std::nullopt;
  QueuedFrame frame = std::move(queued_.front());
  queued_.pop_front();
  return frame;
}

void FrameQueue::GiveBack(std::vector<std::uint32_t> pixels) {
  {
    std::lock_guard lock(mutex_);
    --out_;
    spare_.push_back(std::move(pixels));
  }
  changed_.notify_all();
}

void FrameQueue::Close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  changed_.notify_all();
}

void FrameQueue::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopped_ = true;
    queued_.clear();
  }
  changed_.notify_all();
}

}  // namespace platform::app
