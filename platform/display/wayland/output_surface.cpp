#include "display/wayland/output_surface.h"

#include <algorithm>
#include <cstring>

namespace platform::display::wayland {
namespace {

constexpr std::size_t kMostParts = 32;

constexpr std::uint32_t kAllEdges =
    ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
    ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT;

}  // namespace

OutputSurface::OutputSurface(Connection& connection, const Output& output, Keyboard keyboard)
    : connection_(connection),
      output_(output),
      surface_(wl_compositor_create_surface(connection.compositor())) {
  layer_.reset(zwlr_layer_shell_v1_get_layer_surface(connection.layerShell(), surface_.get(),
                                                     output.proxy.get(),
                                                     ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "quarbel"));
  static constexpr zwlr_layer_surface_v1_listener kListener = {.configure = LayerConfigure,
                                                               .closed = LayerClosed};
  zwlr_layer_surface_v1_add_listener(layer_.get(), &kListener, this);
  zwlr_layer_surface_v1_set_anchor(layer_.get(), kAllEdges);
  zwlr_layer_surface_v1_set_size(layer_.get(), 0, 0);
  // Over panels too, which keep a zone of their own.
  zwlr_layer_surface_v1_set_exclusive_zone(layer_.get(), -1);
  if (keyboard == Keyboard::Taken) TakeKeyboard();
  wl_surface_commit(surface_.get());
}

void OutputSurface::TakeKeyboard() {
  if (layer_) {
    zwlr_layer_surface_v1_set_keyboard_interactivity(
        layer_.get(), ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE);
  }
}

OutputSurface::OutputSurface(Connection& connection, const Output& output,
                             ext_session_lock_v1* lock)
    : connection_(connection),
      output_(output),
      surface_(wl_compositor_create_surface(connection.compositor())) {
  lock_.reset(ext_session_lock_v1_get_lock_surface(lock, surface_.get(), output.proxy.get()));
  static constexpr ext_session_lock_surface_v1_listener kListener = {.configure = LockConfigure};
  ext_session_lock_surface_v1_add_listener(lock_.get(), &kListener, this);
}

OutputSurface::~OutputSurface() {
  frame_.reset();
  layer_.reset();
  lock_.reset();
  surface_.reset();
  for (auto& buffer : buffers_) buffer.reset();
}

void OutputSurface::LayerConfigure(void* data, zwlr_layer_surface_v1* layer, std::uint32_t serial,
                                   std::uint32_t width, std::uint32_t height) {
  zwlr_layer_surface_v1_ack_configure(layer, serial);
  static_cast<OutputSurface*>(data)->Configure(width, height);
}

// The compositor closes the surface when its output goes, which the connection follows.
void OutputSurface::LayerClosed(void*, zwlr_layer_surface_v1*) {}

void OutputSurface::LockConfigure(void* data, ext_session_lock_surface_v1* lock,
                                  std::uint32_t serial, std::uint32_t width, std::uint32_t height) {
  ext_session_lock_surface_v1_ack_configure(lock, serial);
  static_cast<OutputSurface*>(data)->Configure(width, height);
}

void OutputSurface::Configure(std::uint32_t width, std::uint32_t height) {
  // A surface is as large as its output; 0 leaves the choice to the client. The compositor tells
  // an output's new scale before it configures the surfaces on it anew.
  const bool scalable =
      wl_surface_get_version(surface_.get()) >= WL_SURFACE_SET_BUFFER_SCALE_SINCE_VERSION;
  const int scale = scalable ? std::max(output_.scale, 1) : 1;
  const int w = width != 0 ? static_cast<int>(width) : output_.width / scale;
  const int h = height != 0 ? static_cast<int>(height) : output_.height / scale;
  if (w != width_ || h != height_ || scale != scale_) {
    width_ = w;
    height_ = h;
    scale_ = scale;
    for (auto& buffer : buffers_) buffer.reset();
  }
  const Rect all{0, 0, width_ * scale_, height_ * scale_};
  stale_ = {Region(all), Region(all)};
  damage_ = Region(all);
  Draw();
}

void OutputSurface::Show(ScreenPixels screen) {
  screen_ = screen;
  showing_ = true;
  const Rect all{0, 0, width_ * scale_, height_ * scale_};
  stale_ = {Region(all), Region(all)};
  damage_ = Region(all);
  Draw();
}

void OutputSurface::Changed(const Rect& changed) {
  const Rect part = changed.Intersect({0, 0, width_ * scale_, height_ * scale_});
  if (part.Empty()) return;
  // Apart, not as one box around them all: the prompt at the top left and the picture at the
  // right would make every step a copy of the whole screen. While the compositor shows nothing
  // (an output turned off sends no frame callbacks) the parts are many: then one box.
  const auto add = [&](Region& region) {
    region = region.Unite(part);
    if (region.Rects().size() > kMostParts) region = Region(region.Bounds());
  };
  for (Region& stale : stale_) add(stale);
  add(damage_);
}

void OutputSurface::FrameDone(void* data, wl_callback*, std::uint32_t) {
  auto* surface = static_cast<OutputSurface*>(data);
  surface->frame_.reset();
  surface->Draw();
}

void OutputSurface::Draw() {
  if (!showing_ || !configured() || frame_ || damage_.Empty()) return;
  std::size_t which = 0;
  while (which < buffers_.size() && buffers_[which] && buffers_[which]->busy()) ++which;
  // Both buffers are still the compositor's: the next release draws.
  if (which == buffers_.size()) return;
  std::unique_ptr<ShmBuffer>& buffer = buffers_[which];
  if (!buffer) {
    // Without memory for it, the surface keeps what it shows until a buffer can be had.
    std::string error;
    buffer = ShmBuffer::Create(connection_.shm(), width_ * scale_, height_ * scale_, 0,
                               WL_SHM_FORMAT_XRGB8888, error);
    if (!buffer) return;
    stale_[which] = Region({0, 0, buffer->width(), buffer->height()});
  }
  Fill(*buffer, stale_[which]);
  stale_[which] = {};
  if (scale_ != committedScale_) {
    wl_surface_set_buffer_scale(surface_.get(), scale_);
    committedScale_ = scale_;
  }
  wl_surface_attach(surface_.get(), buffer->buffer(), 0, 0);
  for (const Rect& part : damage_.Rects()) {
    wl_surface_damage_buffer(surface_.get(), part.left, part.top, part.Width(), part.Height());
  }
  damage_ = {};
  frame_.reset(wl_surface_frame(surface_.get()));
  static constexpr wl_callback_listener kFrameListener = {.done = FrameDone};
  wl_callback_add_listener(frame_.get(), &kFrameListener, this);
  wl_surface_commit(surface_.get());
  buffer->Attached();
  shown_ = true;
}

void OutputSurface::Fill(ShmBuffer& buffer, const Region& area) const {
  const Region inside = area.Intersect({0, 0, buffer.width(), buffer.height()});
  for (const Rect& part : inside.Rects()) Fill(buffer, part);
}

void OutputSurface::Fill(ShmBuffer& buffer, const Rect& part) const {
  const std::size_t bytes = static_cast<std::size_t>(part.Width()) * 4;
  for (int y = part.top; y < part.bottom; ++y) {
    std::uint32_t* row = buffer.Row(y) + part.left;
    if (screen_.pixels != nullptr && y < screen_.height && part.left < screen_.width) {
      const int inside = std::min(part.right, screen_.width) - part.left;
      std::memcpy(row, screen_.pixels + static_cast<std::size_t>(y) * screen_.width + part.left,
                  static_cast<std::size_t>(inside) * 4);
      std::fill(row + inside, row + part.Width(), 0u);
    } else {
      std::memset(row, 0, bytes);
    }
  }
}

}  // namespace platform::display::wayland
