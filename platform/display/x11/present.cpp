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
  for (const auto& window : windows_) {
    if (!window->mapped()) continue;
    const Rect& bounds = window->state().bounds;
    const Rect part = r.Intersect(bounds);
    if (!part.Empty()) image_.Show(window->xid(), part, bounds.left, bounds.top);
  }
}

}  // namespace platform::display::x11
