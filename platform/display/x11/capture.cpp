#include "display/x11/x11_backend.h"

namespace platform::display::x11 {

// The screen is read into the image, which from then on mirrors what the framebuffer held when
// last presented: exposed windows are drawn again from it.
void X11Backend::CaptureScreen(std::uint32_t* pixels) {
  image_.ReadScreen();
  image_.CopyOut(pixels);
}

}  // namespace platform::display::x11
