/*
 * Draws frames into a window it does not own and watches that window for exposure and destruction.
 * The constructor settles the size and whether there is an image at all; capturing, presenting and
 * redrawing all check that image first. Frames go to the window directly, or through the miniature
 * when the monitor is larger than the window. WaitForInput drives the event reading, which
 * repaints exposed parts and notices when the window goes, and it returns false once the program
 * should end.
 */
#include "display/x11/hack_backend.h"

#include <cstdio>
#include <cstring>

#include "base/exit_status.h"
#include "display/x11/getimage.h"
#include "display/x11/monitor_of.h"

namespace platform::display::x11 {
namespace {

// Whether a window of `width` x `height` is smaller than the monitor: in one direction, and
// larger in neither.
bool SmallerThan(int width, int height, const Rect& monitor) {
  // On a 1920x1080 monitor, 1920x1000 counts as smaller, while 1920x1080 and 2000x500 do not.
  return width <= monitor.Width() && height <= monitor.Height() &&
         (width < monitor.Width() || height < monitor.Height());
}

}  // namespace

HackBackend::HackBackend(std::unique_ptr<XConnection> connection)
    : connection_(std::move(connection)),
      width_(connection_->width()),
      height_(connection_->height()) {
  ::Display* display = connection_->display();
  // Only what a window's other clients may ask for: button presses are xscreensaver's.
  XSelectInput(display, connection_->target(), ExposureMask | StructureNotifyMask);
  const std::string unsupported = connection_->UnsupportedFormat();
  if (unsupported.empty()) {
    const Rect monitor = MonitorOf(*connection_);
    // The size members change to the monitor's here, before the image is made from them, so that
    // frames have the monitor's size and only the miniature deals with the window's.
    if (SmallerThan(width_, height_, monitor)) {
      monitor_ = monitor;
      width_ = monitor.Width();
      height_ = monitor.Height();
      miniature_.emplace(*connection_, width_, height_);
    }
    image_.emplace(*connection_, width_, height_);
  } else {
    std::fprintf(stderr, "quarbel: %s\n", unsupported.c_str());
    // With no image to show, the window is painted black once and image_ stays empty, which turns
    // Present and Redraw into no-ops.
    XSetForeground(display, connection_->gc(), BlackPixel(display, connection_->screen()));
    XFillRectangle(display, connection_->target(), connection_->gc(), 0, 0, width_, height_);
  }
  XFlush(display);
}

HackBackend::~HackBackend() = default;

void HackBackend::CaptureScreen(std::uint32_t* pixels) {
  withheld_ = image_ && DesktopWithheld(*connection_);
  std::optional<MonitorStandIn> standIn;
  if (miniature_ && !withheld_) standIn.emplace(*connection_, monitor_);
  const Window of = standIn ? standIn->window() : connection_->target();
  if (image_ && !withheld_ && GetImage(*connection_, of, *image_, signals_)) {
    image_->CopyOut(pixels);
  } else {
    // Four bytes a pixel; the cast comes first so that the product is computed in size_t rather
    // than int.
    std::memset(pixels, 0, static_cast<std::size_t>(width_) * height_ * 4);
  }
}

void HackBackend::Present(const std::uint32_t* pixels, const Rect& changed) {
  const Rect part = changed.Intersect({0, 0, width_, height_});
  if (!image_ || part.Empty()) return;
  // A caller that drew straight into the buffer from Framebuffer() needs no copy. The copy comes
  // before the check for a destroyed window, so the image follows the frames either way.
  if (pixels != image_->Direct()) image_->CopyIn(pixels, part);
  if (targetGone_) return;
  if (miniature_) {
    miniature_->Show(*image_, pixels, part);
  } else {
    image_->Show(connection_->target(), part, 0, 0);
  }
  XFlush(connection_->display());
}

void HackBackend::Redraw(const Rect& r) {
  if (!image_ || targetGone_) return;
  if (miniature_) {
    miniature_->Redraw(r);
  } else {
    image_->Show(connection_->target(), r.Intersect({0, 0, width_, height_}), 0, 0);
  }
}

bool HackBackend::WaitForInput(std::optional<std::uint32_t> deadline, std::vector<InputEvent>&) {
  for (;;) {
    // Events are read before each wait because Xlib may already hold some in its queue, for which
    // the connection's socket would not wake the program. A timeout of 0 means that the deadline
    // has come, and the caller goes on with no events added.
    ReadEvents();
    if (connection_->Lost() || targetGone_ || signals_.Received()) return false;
    const int timeout = clock_.Until(deadline);
    if (timeout == 0) return true;
    connection_->Await(timeout, signals_.fd());
  }
}

void HackBackend::ReadEvents() {
  ::Display* display = connection_->display();
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == Expose && event.xexpose.window == connection_->target()) {
      const XExposeEvent& e = event.xexpose;
      exposed_ = exposed_.Union({e.x, e.y, e.x + e.width, e.y + e.height});
    } else if (event.type == DestroyNotify &&
               event.xdestroywindow.window == connection_->target()) {
      // Set so that nothing more is drawn to the window, as requests on a destroyed window are X
      // errors. It also ends WaitForInput.
      targetGone_ = true;
    }
  }
  // Exposures are gathered until the queue is empty, then repainted in one go.
  if (!exposed_.Empty()) {
    Redraw(exposed_);
    exposed_ = {};
  }
}

// Stopped by xscreensaver, or its window gone: the hack has done its work. Asked by xsecurelock
// to start over (when its password prompt has closed), it runs again from the start.
int HackBackend::EndStatus() const {
  // A lost display takes precedence over a request to start over.
  if (connection_->Lost()) return kStatusDisplayLost;
  return signals_.StartOver() ? kStatusStartOver : 0;
}

}  // namespace platform::display::x11
