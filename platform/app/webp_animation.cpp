#include "app/webp_animation.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <span>

#include "app/output_file.h"
#include "user/timers.h"

namespace platform::app {
namespace {

// Frames on their way to the encoder, with the one it encodes.
constexpr std::size_t kQueuedFrames = 3;

// Lossless at the fastest effort. On frames of the walk at 1920x1080, the next effort makes the
// file a third smaller in about the same time over the built-in desktop, but takes five times as
// long over a photograph for an eighth less.
constexpr int kLosslessLevel = 0;

constexpr int kTickMs = static_cast<int>(user::kTimerResolutionMs);

std::string EncoderError(const std::string& path, WebPAnimEncoder* encoder) {
  return "cannot write " + path + ": " + WebPAnimEncoderGetError(encoder);
}

}  // namespace

void WebpAnimation::EncoderDeleter::operator()(WebPAnimEncoder* encoder) const {
  WebPAnimEncoderDelete(encoder);
}

std::unique_ptr<WebpAnimation> WebpAnimation::Open(const std::string& path, std::string& error) {
  if (!CanWriteFile(path, error)) return nullptr;
  return std::make_unique<WebpAnimation>(path);
}

WebpAnimation::WebpAnimation(std::string path)
    : path_(std::move(path)), queue_(kQueuedFrames), thread_([this] { Encode(); }) {}

WebpAnimation::~WebpAnimation() {
  queue_.Stop();
  if (thread_.joinable()) thread_.join();
}

bool WebpAnimation::Add(int width, int height, const std::uint32_t* pixels) {
  return queue_.Push(width, height, pixels);
}

void WebpAnimation::Encode() {
  while (std::optional<QueuedFrame> frame = queue_.Pop()) {
    const bool encoded = EncodeFrame(*frame);
    queue_.GiveBack(std::move(frame->pixels));
    if (!encoded) {
      queue_.Stop();
      return;
    }
    ++encoded_;
  }
}

bool WebpAnimation::EncodeFrame(QueuedFrame& frame) {
  if (!encoder_) {
    WebPAnimEncoderOptions options;
    if (!WebPAnimEncoderOptionsInit(&options)) {
      error_ = "cannot write " + path_ + ": libwebp does not match its headers";
      return false;
    }
    options.anim_params.loop_count = 0;  // forever
    encoder_.reset(WebPAnimEncoderNew(frame.width, frame.height, &options));
    if (!encoder_) {
      error_ = "cannot write " + path_ + ": out of memory";
      return false;
    }
    width_ = frame.width;
    height_ = frame.height;
  }
  if (frame.width != width_ || frame.height != height_) {
    error_ = "cannot write " + path_ + ": the frames are not all of one size";
    return false;
  }
  WebPConfig config;
  WebPPicture picture;
  if (!WebPConfigInit(&config) || !WebPConfigLosslessPreset(&config, kLosslessLevel) ||
      !WebPPictureInit(&picture)) {
    error_ = "cannot write " + path_ + ": libwebp does not match its headers";
    return false;
  }
  config.thread_level = 1;
  // The screen has no transparency: every pixel is opaque.
  for (std::uint32_t& p : frame.pixels) p |= 0xFF000000;
  picture.use_argb = 1;
  picture.width = frame.width;
  picture.height = frame.height;
  picture.argb = frame.pixels.data();
  picture.argb_stride = frame.width;
  const bool added =
      WebPAnimEncoderAdd(encoder_.get(), &picture, frame.index * kTickMs, &config) != 0;
  if (!added) error_ = EncoderError(path_, encoder_.get());
  return added;
}

bool WebpAnimation::Finish(std::string& error) {
  queue_.Close();
  if (thread_.joinable()) thread_.join();
  if (!error_.empty()) {
    error = error_;
    return false;
  }
  if (!encoder_) {
    error = "cannot write " + path_ + ": no frame was recorded";
    return false;
  }
  // The last frame is shown for a tick too.
  WebPData data;
  WebPDataInit(&data);
  if (!WebPAnimEncoderAdd(encoder_.get(), nullptr, encoded_ * kTickMs, nullptr) ||
      !WebPAnimEncoderAssemble(encoder_.get(), &data)) {
    error = EncoderError(path_, encoder_.get());
    return false;
  }
  encoder_.reset();
  const bool written = ReplaceFile(path_, std::span(data.bytes, data.size), error);
  WebPDataClear(&data);
  return written;
}

}  // namespace platform::app
