// A surface that covers one output: an overlay of the layer shell that takes the keyboard, or a
// lock surface of the session lock. It shows a part of the program's screen (or black), drawn
// into shared-memory buffers: only what changed is copied and damaged, and a new picture is
// committed once the compositor has shown the last one (frame callbacks). On an output of a whole
// scale the buffers have that scale: one pixel of the screen given is one of the output's.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "base/region.h"
#include "display/wayland/connection.h"
#include "display/wayland/proxy.h"
#include "display/wayland/shm_buffer.h"

namespace platform::display::wayland {

// Pixels that a surface shows: `width` x `height` XRGB pixels row by row; nullptr for black.
struct ScreenPixels {
  const std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
};

class OutputSurface {
 public:
  // An overlay on the output, above every window and panel, which takes the keyboard while it
  // shows, or not until TakeKeyboard.
  enum class Keyboard { Taken, NotYet };
  OutputSurface(Connection& connection, const Output& output, Keyboard keyboard = Keyboard::Taken);
  // The output's surface while the session is locked.
  OutputSurface(Connection& connection, const Output& output, ext_session_lock_v1* lock);
  ~OutputSurface();
  OutputSurface(const OutputSurface&) = delete;
  OutputSurface& operator=(const OutputSurface&) = delete;

  wl_surface* surface() const { return surface_.get(); }
  const Output& output() const { return output_; }
  // Whether the compositor has given the surface its size and the first picture has been
  // committed.
  bool shown() const { return shown_; }

  // From now on the surface shows `screen` (black without pixels); everything is drawn again.
  // Until then it shows nothing, though the compositor may have configured it: a surface made
  // in advance shows at the next commit.
  void Show(ScreenPixels screen);
  // An overlay takes the keyboard from its next commit on.
  void TakeKeyboard();
  // Whether the compositor has told the surface its size.
  bool configured() const { return width_ > 0 && height_ > 0; }
  // The size that the compositor gave, in its own units, and the output's scale then: the
  // buffers are that many times larger.
  int width() const { return width_; }
  int height() const { return height_; }
  int scale() const { return scale_; }
  // The part `changed` of the screen is new; drawn by the next Draw.
  void Changed(const Rect& changed);
  // Commits what changed, when the compositor is ready for it and a buffer is free; called
  // after events have been handled, since a buffer's release may free one.
  void Draw();

 private:
  void Configure(std::uint32_t width, std::uint32_t height);
  void Fill(ShmBuffer& buffer, const Region& area) const;
  void Fill(ShmBuffer& buffer, const Rect& part) const;

  static void LayerConfigure(void* data, zwlr_layer_surface_v1*, std::uint32_t serial,
                             std::uint32_t width, std::uint32_t height);
  static void LayerClosed(void*, zwlr_layer_surface_v1*);
  static void LockConfigure(void* data, ext_session_lock_surface_v1*, std::uint32_t serial,
                            std::uint32_t width, std::uint32_t height);
  static void FrameDone(void* data, wl_callback*, std::uint32_t);

  Connection& connection_;
  const Output& output_;
  Proxy<wl_surface> surface_;
  Proxy<zwlr_layer_surface_v1> layer_;
  Proxy<ext_session_lock_surface_v1> lock_;
  Proxy<wl_callback> frame_;
  std::array<std::unique_ptr<ShmBuffer>, 2> buffers_;
  std::array<Region, 2> stale_;  // what each buffer lacks of the screen
  Region damage_;                // what changed since the last commit
  ScreenPixels screen_;
  int width_ = 0;
  int height_ = 0;
  int scale_ = 1;
  int committedScale_ = 1;  // the buffer scale that the compositor has been told
  bool showing_ = false;    // Show has been called
  bool shown_ = false;
};

}  // namespace platform::display::wayland
