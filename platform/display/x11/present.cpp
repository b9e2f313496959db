/*
 * Brings changed framebuffer pixels to the windows: Present clips the rectangle to the frame,
 * copies it into the image if needed, and Show sends each mapped window its share.
 */
#include "display/x11/x11_backend.h"

namespace platform::display::x11 {

void X11Backend::Present(const std::uint32_t* pixels, const Rect& changed) {
  const Rect part = changed.Intersect({0, 0, Width(), Height()});
  if (part.Empty()) return;
  // A framebuffer that lives in the image is shown as it stands.
  if (pixels != image_.Direct()) image_.CopyIn(pixels, part);
  Show(part);
  XFlush(connection_->display());
}

void X11Backend::Show(const Rect& r) {
  const Region inImage = surfaces_ ? surfaces_->InImage(r) : Region(r);
  for (const auto& window : windows_) {
    if (!window->mapped()) continue;
    const Rect& bounds = window->state().bounds;
    const Region parts = inImage.Intersect(bounds);
    for (const Rect& part : parts.Rects()) {
      image_.Show(window->xid(), part, bounds.left, bounds.top);
    }
  }
}

void X11Backend::KeepDrawn(const XWindow& window) {
  // Reads the server-drawn pixels under the window back into the image while the window still
  // holds them.
  if (surfaces_) surfaces_->SyncScreen(Region(window.state().bounds));
}

}  // namespace platform::display::x11
