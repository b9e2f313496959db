/*
 * Reads one output's pixels through the compositor's screen copy and returns them as XRGB from the
 * top row down. CaptureOutput works in two phases that share one Copy, which the listener
 * callbacks fill while Connection::Dispatch runs: it first waits for the buffer's format and size,
 * then hands over a matching shared-memory buffer and waits for ready or failed. Only after ready
 * are the rows read, turned the right way up and their channels put in order.
 */
#include "display/wayland/capture.h"

#include "display/wayland/shm_buffer.h"

namespace platform::display::wayland {
namespace {

// What the compositor says of one frame while it is copied.
struct Copy {
  std::optional<std::uint32_t> format;
  int width = 0;
  int height = 0;
  int stride = 0;
  bool described = false;  // all the buffer types have been listed
  bool yInverted = false;
  bool ready = false;
  bool failed = false;
};

bool Supported(std::uint32_t format) {
  return format == WL_SHM_FORMAT_XRGB8888 || format == WL_SHM_FORMAT_ARGB8888 ||
         format == WL_SHM_FORMAT_XBGR8888 || format == WL_SHM_FORMAT_ABGR8888;
}

void Buffer(void* data, zwlr_screencopy_frame_v1*, std::uint32_t format, std::uint32_t width,
            std::uint32_t height, std::uint32_t stride) {
  auto* copy = static_cast<Copy*>(data);
  // The first supported format wins and later offers leave it alone, so format, width, height and
  // stride come from the same event.
  if (!Supported(format) || copy->format) return;
  copy->format = format;
  copy->width = static_cast<int>(width);
  copy->height = static_cast<int>(height);
  copy->stride = static_cast<int>(stride);
}

void Flags(void* data, zwlr_screencopy_frame_v1*, std::uint32_t flags) {
  static_cast<Copy*>(data)->yInverted = (flags & ZWLR_SCREENCOPY_FRAME_V1_FLAGS_Y_INVERT) != 0;
}

void Ready(void* data, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t, std::uint32_t) {
  static_cast<Copy*>(data)->ready = true;
}

void Failed(void* data, zwlr_screencopy_frame_v1*) { static_cast<Copy*>(data)->failed = true; }

// libwayland aborts on an event whose listener entry is null, so events of no use here still get
// an empty handler.
void Damage(void*, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t, std::uint32_t,
            std::uint32_t) {}

void LinuxDmabuf(void*, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t, std::uint32_t) {}

void BufferDone(void* data, zwlr_screencopy_frame_v1*) {
  static_cast<Copy*>(data)->described = true;
}

constexpr zwlr_screencopy_frame_v1_listener kListener = {.buffer = Buffer,
                                                         .flags = Flags,
                                                         .ready = Ready,
                                                         .failed = Failed,
                                                         .damage = Damage,
                                                         .linux_dmabuf = LinuxDmabuf,
                                                         .buffer_done = BufferDone};

std::uint32_t ToXrgb(std::uint32_t pixel, bool bgr) {
  if (!bgr) return pixel & 0xFFFFFF;
  // Swaps the outer channels and drops the top byte: 0xFF112233 becomes 0x332211.
  return (pixel & 0xFF) << 16 | (pixel & 0xFF00) | ((pixel >> 16) & 0xFF);
}

}  // namespace

std::optional<Picture> CaptureOutput(Connection& connection, const Output& output,
                                     std::string& error) {
  Copy copy;
  // Declared after `copy` and so destroyed before it on every return: the listener holds a pointer
  // to `copy`.
  Proxy<zwlr_screencopy_frame_v1> frame(
      zwlr_screencopy_manager_v1_capture_output(connection.screencopy(), 0, output.proxy.get()));
  zwlr_screencopy_frame_v1_add_listener(frame.get(), &kListener, &copy);
  // Before version 3 the buffer event is all there is, and comes at once.
  const bool listed = zwlr_screencopy_frame_v1_get_version(frame.get()) >= 3;
  while (!copy.failed && (listed ? !copy.described : !copy.format)) {
    if (!connection.Dispatch(-1)) {
      error = "the Wayland compositor closed the connection while the screen was read";
      return std::nullopt;
    }
  }
  // When all types have been listed and `format` is still empty, none of them was a supported one.
  if (copy.failed || !copy.format) {
    error = "the Wayland compositor does not give the screen's picture in 32-bit pixels";
    return std::nullopt;
  }
  std::unique_ptr<ShmBuffer> buffer = ShmBuffer::Create(connection.shm(), copy.width, copy.height,
                                                        copy.stride, *copy.format, error);
  if (!buffer) return std::nullopt;
  zwlr_screencopy_frame_v1_copy(frame.get(), buffer->buffer());
  // The flags event comes before ready, so `yInverted` is settled once this loop ends without a
  // failure.
  while (!copy.ready && !copy.failed) {
    if (!connection.Dispatch(-1)) {
      error = "the Wayland compositor closed the connection while the screen was read";
      return std::nullopt;
    }
  }
  if (copy.failed) {
    error = "the Wayland compositor could not copy the screen's picture";
    return std::nullopt;
  }
  const bool bgr = *copy.format == WL_SHM_FORMAT_XBGR8888 || *copy.format == WL_SHM_FORMAT_ABGR8888;
  Picture picture{copy.width, copy.height, {}};
  // Widened before the multiplication, so that the product is not computed in int.
  picture.pixels.resize(static_cast<std::size_t>(copy.width) * copy.height);
  for (int y = 0; y < copy.height; ++y) {
    // For an inverted copy 1080 rows high, y = 0 reads row 1079. The output is packed at `width`
    // pixels a row, whatever the stride.
    const std::uint32_t* row = buffer->Row(copy.yInverted ? copy.height - 1 - y : y);
    std::uint32_t* out = picture.pixels.data() + static_cast<std::size_t>(y) * copy.width;
    for (int x = 0; x < copy.width; ++x) out[x] = ToXrgb(row[x], bgr);
  }
  return picture;
}

}  // namespace platform::display::wayland
