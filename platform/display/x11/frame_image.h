// An image of the whole screen on the client's side, in the screen's own pixels (16 or 32 bits
// of any TrueColor layout): what the program's windows show, converted from the framebuffer's
// XRGB pixels, and where the screen is read into. It lives in a shared memory
// segment when the server offers MIT-SHM, so that showing a part of it costs the server one copy
// and nothing goes through the socket.
#pragma once

#include <cstdint>

#include "base/region.h"
#include "display/x11/pixel_format.h"
#include "display/x11/x_connection.h"
#include "display/x11/xlib.h"
// After Xlib: see xlib.h.
#include <X11/extensions/XShm.h>

namespace platform::display::x11 {

class FrameImage {
 public:
  // Of the connection's size, or of another.
  explicit FrameImage(XConnection& connection);
  FrameImage(XConnection& connection, int width, int height);
  ~FrameImage();
  FrameImage(const FrameImage&) = delete;
  FrameImage& operator=(const FrameImage&) = delete;

  bool shared() const { return shared_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // The image's own pixels, when they are laid out as the framebuffer's (XRGB rows without
  // padding, no alpha to set), so that the framebuffer can live in them; else nullptr.
  std::uint32_t* Direct() const;

  // Reads what the root window shows of the program's screen into the image; false when the
  // server refused.
  bool ReadScreen();
  // Reads the part of a window or pixmap at (x, y), of the image's size, and the connection's
  // visual and depth, into the image.
  bool Read(Drawable drawable, int x = 0, int y = 0);
  // Copies the part `r` of `pixels`, XRGB pixels of the image's size, into the image.
  void CopyIn(const std::uint32_t* pixels, const Rect& r);
  // Copies the whole image out as XRGB pixels.
  void CopyOut(std::uint32_t* pixels) const;
  // Shows the part `r` of the image (screen pixels) in `drawable`, whose top-left corner is at
  // (`x`, `y`) on the screen, with the connection's GC unless another is given.
  void Show(Drawable drawable, const Rect& r, int x, int y, GC gc = nullptr);
  // Reads the part `r` of the image (screen pixels) from `drawable`, placed as for Show; false
  // when the server refused.
  bool ReadPart(Drawable drawable, const Rect& r, int x, int y);

 private:
  bool AttachShared();
  void CreateUnshared();
  char* Row(int y) const;
  template <typename Pixel>
  void Convert(const std::uint32_t* pixels, const Rect& r);
  template <typename Pixel>
  void ConvertOut(std::uint32_t* pixels) const;

  XConnection& connection_;
  int width_;
  int height_;
  XImage* image_ = nullptr;
  XShmSegmentInfo segment_{};
  bool shared_ = false;
  PixelFormat format_;
  std::uint32_t alpha_;  // on a 32-bit screen the top byte is alpha: opaque
};

}  // namespace platform::display::x11
