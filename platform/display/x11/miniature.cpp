/*
 * Scales a screen into the middle of a smaller window. The constructor fits the picture, tries
 * UseRender and falls back to a small client-side image; byServer() then picks the path for every
 * later call. Show brings in changed screen pixels and Redraw repaints exposed window parts, and
 * both end in Draw. Three coordinate systems meet here: the screen's, the picture's own and the
 * window's, with placed_ linking the last two. MonitorStandIn is separate and only carries a
 * window and a copied property.
 */
#include "display/x11/miniature.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "display/x11/shrink.h"

namespace platform::display::x11 {
namespace {

// The picture's size in a window of `width` x `height` pixels, for a screen of `screenWidth` x
// `screenHeight`: as large as the window holds it with the screen's proportions.
std::pair<int, int> Fitted(int width, int height, int screenWidth, int screenHeight) {
  // Compares the proportions by cross-multiplying, in 64 bits against overflow. A 320x200 window
  // for a 1920x1080 screen gives 345600 <= 384000, so the width limits and the picture is 320x180.
  // Neither side falls below 1, which later divisions rely on.
  if (static_cast<long long>(width) * screenHeight <=
      static_cast<long long>(height) * screenWidth) {
    return {width, std::max(1, static_cast<int>(std::lround(static_cast<double>(screenHeight) *
                                                            width / screenWidth)))};
  }
  return {std::max(1, static_cast<int>(
                          std::lround(static_cast<double>(screenWidth) * height / screenHeight))),
          height};
}

bool HasFilter(::Display* display, Drawable drawable, const char* name) {
  XFilters* filters = XRenderQueryFilters(display, drawable);
  if (filters == nullptr) return false;
  bool found = false;
  for (int i = 0; i < filters->nfilter && !found; ++i) {
    found = std::strcmp(filters->filter[i], name) == 0;
  }
  XFree(filters);
  return found;
}

}  // namespace

MonitorStandIn::MonitorStandIn(XConnection& connection, const Rect& monitor)
    : display_(connection.display()) {
  int x = 0;
  int y = 0;
  Window child = None;
  XTranslateCoordinates(display_, connection.target(), connection.root(), 0, 0, &x, &y, &child);
  // A child's position counts from its parent's corner, hence the subtraction: with the target at
  // (700, 400) on the root, a monitor at (0, 0) puts the window at (-700, -400).
  window_ = XCreateSimpleWindow(display_, connection.target(), monitor.left - x, monitor.top - y,
                                static_cast<unsigned>(monitor.Width()),
                                static_cast<unsigned>(monitor.Height()), 0, 0, 0);
  // True asks for the atom only if it exists already; if it does not, no window can carry the
  // property.
  const Atom screenshot = XInternAtom(display_, "_SCREENSAVER_SCREENSHOT", True);
  if (screenshot == None) return;
  Atom type = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display_, connection.target(), screenshot, 0, 1, False, XA_PIXMAP, &type,
                         &format, &items, &after, &data) == Success &&
      type == XA_PIXMAP && items == 1) {
    // Copies the pixmap's id, not its pixels, so the pixmap must outlive the use of this window.
    // Xlib passes 32-bit items as longs both ways, so the data goes on unchanged.
    XChangeProperty(display_, window_, screenshot, XA_PIXMAP, 32, PropModeReplace, data, 1);
  }
  if (data != nullptr) XFree(data);
}

MonitorStandIn::~MonitorStandIn() { XDestroyWindow(display_, window_); }

Miniature::Miniature(XConnection& connection, int width, int height)
    : connection_(connection), width_(width), height_(height) {
  const auto [pictureWidth, pictureHeight] =
      Fitted(connection.width(), connection.height(), width, height);
  const int left = (connection.width() - pictureWidth) / 2;
  const int top = (connection.height() - pictureHeight) / 2;
  placed_ = {left, top, left + pictureWidth, top + pictureHeight};
  // Must follow placed_, from which UseRender takes its scales.
  if (!UseRender()) {
    small_.assign(static_cast<std::size_t>(pictureWidth) * pictureHeight, 0);
    smallImage_.emplace(connection, pictureWidth, pictureHeight);
  }
  Redraw({0, 0, connection.width(), connection.height()});
}

Miniature::~Miniature() {
  ::Display* display = connection_.display();
  if (source_ != None) XRenderFreePicture(display, source_);
  if (window_ != None) XRenderFreePicture(display, window_);
  if (pixmap_ != None) XFreePixmap(display, pixmap_);
}

// Sets up the server's scaling and returns true, or leaves source_ at None and returns false,
// which sends the constructor to the client's path. The early returns come before anything is made
// on the server.
bool Miniature::UseRender() {
  ::Display* display = connection_.display();
  int eventBase = 0;
  int errorBase = 0;
  int major = 0;
  int minor = 0;
  // Edges that repeat their pixels outwards came with version 0.10.
  if (!XRenderQueryExtension(display, &eventBase, &errorBase) ||
      !XRenderQueryVersion(display, &major, &minor) || major * 100 + minor < 10) {
    return false;
  }
  XRenderPictFormat* format = XRenderFindVisualFormat(display, connection_.visual());
  if (format == nullptr) return false;
  const Window target = connection_.target();
  // From the window's pixels to the screen's.
  const double scaleX = static_cast<double>(width_) / placed_.Width();
  const double scaleY = static_cast<double>(height_) / placed_.Height();
  // Each sample the mean of a box as large as the screen's pixels under one of the window's.
  const int boxWidth = static_cast<int>(std::ceil(scaleX));
  const int boxHeight = static_cast<int>(std::ceil(scaleY));
  const bool convolution = HasFilter(display, target, FilterConvolution);
  // libXrender sends a filter's parameters in one request of the core protocol's length, which
  // the box of a window a few pixels wide would overflow (and the server would read the rest of
  // the parameters as requests): such a window is scaled by the program.
  const long requestWords = 6 + 2 + static_cast<long>(boxWidth) * boxHeight;
  // Counted in 4-byte words, as XMaxRequestSize is. A 1920x1080 screen at 320x180 has a 6x6 box
  // and needs 44 words; at 5x3 the box is 384x360 and needs 138248.
  if (convolution && requestWords > XMaxRequestSize(display)) return false;
  pixmap_ = XCreatePixmap(display, target, width_, height_, connection_.depth());
  XSetForeground(display, connection_.gc(), BlackPixel(display, connection_.screen()));
  XFillRectangle(display, pixmap_, connection_.gc(), 0, 0, width_, height_);
  XRenderPictureAttributes pad{};
  // Near the border the filter reaches past the pixmap; without padding it would mix in
  // transparent black and darken the picture's edges.
  pad.repeat = RepeatPad;
  source_ = XRenderCreatePicture(display, pixmap_, format, CPRepeat, &pad);
  window_ = XRenderCreatePicture(display, target, format, 0, nullptr);
  // XRender's transform leads from destination to source, so shrinking takes factors above 1: with
  // 6, picture pixel 10 is sampled around screen pixel 60.
  XTransform transform{
      {{XDoubleToFixed(scaleX), 0, 0}, {0, XDoubleToFixed(scaleY), 0}, {0, 0, XDoubleToFixed(1)}}};
  XRenderSetPictureTransform(display, source_, &transform);
  if (convolution) {
    // The filter's parameters are the box's width and height, then one weight per pixel. Equal
    // weights of 1 / area, 1/36 for 6x6, add up to about 1 and keep the brightness.
    std::vector<XFixed> box = {XDoubleToFixed(boxWidth), XDoubleToFixed(boxHeight)};
    box.resize(box.size() + static_cast<std::size_t>(boxWidth) * boxHeight,
               XDoubleToFixed(1.0 / (boxWidth * boxHeight)));
    XRenderSetPictureFilter(display, source_, FilterConvolution, box.data(),
                            static_cast<int>(box.size()));
  } else {
    XRenderSetPictureFilter(display, source_, FilterBilinear, nullptr, 0);
  }
  // Half the box and one pixel to spare: a box of 6 gives 4. Scaled widens changed parts by this.
  reach_ = std::max(boxWidth, boxHeight) / 2 + 1;
  // X errors arrive later than the requests that cause them, so success is known only after a
  // round trip. On failure the ids go back to None, so that byServer() turns false and the
  // destructor frees nothing twice.
  if (connection_.SyncSucceeded()) return true;
  XRenderFreePicture(display, source_);
  XRenderFreePicture(display, window_);
  XFreePixmap(display, pixmap_);
  source_ = window_ = None;
  pixmap_ = None;
  return false;
}

Rect Miniature::Scaled(const Rect& r) const {
  const double scaleX = static_cast<double>(width_) / placed_.Width();
  const double scaleY = static_cast<double>(height_) / placed_.Height();
  // Rounds outwards, so that picture pixels only partly touched are drawn too. At a scale of 6 and
  // a reach of 4, screen columns 600 to 606 become 596 to 610 and then picture columns 99 to 102.
  const Rect scaled{static_cast<int>(std::floor((r.left - reach_) / scaleX)),
                    static_cast<int>(std::floor((r.top - reach_) / scaleY)),
                    static_cast<int>(std::ceil((r.right + reach_) / scaleX)),
                    static_cast<int>(std::ceil((r.bottom + reach_) / scaleY))};
  return scaled.Intersect({0, 0, placed_.Width(), placed_.Height()});
}

void Miniature::Show(FrameImage& image, const std::uint32_t* pixels, const Rect& r) {
  const Rect part = Scaled(r);
  if (byServer()) {
    // The pixmap takes the part at full size and in place; the scaling happens in Draw.
    image.Show(pixmap_, r, 0, 0);
  } else {
    Shrink(pixels, width_, height_, small_.data(), placed_.Width(), placed_.Height(), part);
    smallImage_->CopyIn(small_.data(), part);
  }
  Draw(part);
}

void Miniature::Redraw(const Rect& r) {
  ::Display* display = connection_.display();
  XSetForeground(display, connection_.gc(), BlackPixel(display, connection_.screen()));
  const Region around = Region(r).Subtract(placed_);
  for (const Rect& part : around.Rects()) {
    XFillRectangle(display, connection_.target(), connection_.gc(), part.left, part.top,
                   static_cast<unsigned>(part.Width()), static_cast<unsigned>(part.Height()));
  }
  // Draw counts from the picture's corner: with placed_.top at 10, window row 15 is picture row 5.
  Draw(r.Intersect(placed_).Offset(-placed_.left, -placed_.top));
}

void Miniature::Draw(const Rect& r) {
  // Redraw gets here with nothing to draw when only the black border was exposed.
  if (r.Empty()) return;
  if (byServer()) {
    // The source position is given in picture pixels, since the server applies the transform to
    // it.
    XRenderComposite(connection_.display(), PictOpSrc, source_, None, window_, r.left, r.top, 0, 0,
                     placed_.left + r.left, placed_.top + r.top, static_cast<unsigned>(r.Width()),
                     static_cast<unsigned>(r.Height()));
  } else {
    smallImage_->Show(connection_.target(), r, -placed_.left, -placed_.top);
  }
}

}  // namespace platform::display::x11
