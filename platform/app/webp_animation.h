// A recording as one animated WebP file: lossless, each frame shown for the 55 ms of a tick,
// looping forever. Each frame is encoded as what changed since the one before, so the frames are
// encoded one after the other, on a thread of their own while the program goes on. The file is
// made once the recording is finished: under a temporary name, renamed to the one asked for
// when it is whole.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "app/frame_queue.h"
#include "app/frame_writer.h"

struct WebPAnimEncoder;

namespace platform::app {

class WebpAnimation final : public FrameWriter {
 public:
  // None, with the reason in `error`, when no file can be made at `path`: its folder is missing
  // or cannot be written.
  static std::unique_ptr<WebpAnimation> Open(const std::string& path, std::string& error);

  explicit WebpAnimation(std::string path);
  ~WebpAnimation() override;
  WebpAnimation(const WebpAnimation&) = delete;
  WebpAnimation& operator=(const WebpAnimation&) = delete;

  bool Add(int width, int height, const std::uint32_t* pixels) override;
  bool Finish(std::string& error) override;
  int Written() const override { return encoded_; }

 private:
  struct EncoderDeleter {
    void operator()(WebPAnimEncoder* encoder) const;
  };

  void Encode();  // the encoding thread
  bool EncodeFrame(QueuedFrame& frame);

  const std::string path_;
  FrameQueue queue_;
  std::unique_ptr<WebPAnimEncoder, EncoderDeleter> encoder_;  // made for the first frame
  int width_ = 0;
  int height_ = 0;
  std::atomic<int> encoded_ = 0;
  std::string error_;  // set by the encoding thread, read once it has ended
  std::thread thread_;
};

}  // namespace platform::app
