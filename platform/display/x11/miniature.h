// The program's screen shown smaller in a window that is smaller than the monitor it sits on,
// such as the preview in xscreensaver's settings: a small copy of what the monitor would show.
// The picture keeps its proportions, as large as the window holds it, centred, with black
// around it. The X server scales it where it has XRender: the screen's pixels are kept at full
// size in a pixmap, which a transform with a box filter draws into the window. Elsewhere the
// client scales the changed parts with a box filter and sends the small picture.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "base/region.h"
#include "display/x11/frame_image.h"
#include "display/x11/x_connection.h"
#include "display/x11/xlib.h"
// After Xlib: see xlib.h.
#include <X11/extensions/Xrender.h>

namespace platform::display::x11 {

// xscreensaver-getimage takes the desktop from under the window that it is given, out of the
// copy of the whole screen that xscreensaver's settings leave on their preview: for a picture of
// the whole monitor, it is given this window instead, unmapped inside the preview, where the
// monitor stands and of its size, with the preview's copy of the screen.
class MonitorStandIn {
 public:
  MonitorStandIn(XConnection& connection, const Rect& monitor);
  ~MonitorStandIn();
  MonitorStandIn(const MonitorStandIn&) = delete;
  MonitorStandIn& operator=(const MonitorStandIn&) = delete;

  Window window() const { return window_; }

 private:
  ::Display* display_;
  Window window_;
};

class Miniature {
 public:
  // For a screen of `width` x `height` pixels, larger than the connection's target window.
  Miniature(XConnection& connection, int width, int height);
  ~Miniature();
  Miniature(const Miniature&) = delete;
  Miniature& operator=(const Miniature&) = delete;

  // Whether the server does the scaling.
  bool byServer() const { return source_ != None; }

  // Shows the part `r` (screen pixels) of the screen, whose pixels `image` holds in the
  // server's format and `pixels` as XRGB, in the window.
  void Show(FrameImage& image, const std::uint32_t* pixels, const Rect& r);
  // Draws the part `r` (window pixels) of the window again.
  void Redraw(const Rect& r);

 private:
  bool UseRender();
  // The part of the picture (its own pixels, from its top-left corner) that the part `r` of
  // the screen shows in.
  Rect Scaled(const Rect& r) const;
  // Draws the part `r` of the picture (its own pixels) from what it holds.
  void Draw(const Rect& r);

  XConnection& connection_;
  int width_;
  int height_;
  Rect placed_;
  // With XRender: the screen at full size on the server, and the pictures that scale it into
  // the window.
  Pixmap pixmap_ = None;
  Picture source_ = None;
  Picture window_ = None;
  int reach_ = 1;  // source pixels that the filter reaches on either side of a sample
  // Without: the picture at its small size, as XRGB and in the server's format.
  std::vector<std::uint32_t> small_;
  std::optional<FrameImage> smallImage_;
};

}  // namespace platform::display::x11
