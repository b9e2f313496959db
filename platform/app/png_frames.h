// A recording as PNG frames in a folder: frame-0000.png once the first window has been shown,
// then one file a tick. The frames are encoded on a pool of threads while the program goes on,
// and written in order: a frame's file is made only once those before it are whole.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/frame_queue.h"
#include "app/frame_writer.h"

namespace platform::app {

// The file of frame `index`: frame-0000.png ... frame-9999.png, frame-10000.png, ...
std::string FrameFileName(int index);
// Whether `name` is one that FrameFileName gives, and no other.
bool IsFrameFileName(std::string_view name);

class PngFrameFolder final : public FrameWriter {
 public:
  // Makes the folder if it is missing, and removes from it the frames of an earlier recording
  // (the files that IsFrameFileName names, and nothing else). None, with the reason in `error`,
  // when it cannot be made or written.
  static std::unique_ptr<PngFrameFolder> Open(const std::string& folder, std::string& error);

  PngFrameFolder(std::string folder, int threads);
  ~PngFrameFolder() override;
  PngFrameFolder(const PngFrameFolder&) = delete;
  PngFrameFolder& operator=(const PngFrameFolder&) = delete;

  bool Add(int width, int height, const std::uint32_t* pixels) override;
  bool Finish(std::string& error) override;
  int Written() const override { return written_; }

 private:
  void Encode();  // one thread of the pool
  void Join();

  const std::string folder_;
  FrameQueue queue_;
  std::mutex mutex_;
  std::condition_variable turn_;  // a frame was written: the next may be
  std::atomic<int> written_ = 0;
  bool failed_ = false;
  std::string error_;
  std::vector<std::thread> threads_;
};

}  // namespace platform::app
