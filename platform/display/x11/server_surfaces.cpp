/*
 * Draws on pixmaps and on the program's windows with X requests, and tracks in drawn_ which screen
 * pixels the frame image lacks. A drawing call goes through Refresh, which puts image pixels on
 * the windows if the operation reads them, then PartsOf, which splits the area by drawable, then
 * Passes, which sets the shared GC and issues the request, and last Drew, which for the screen
 * adds the area to drawn_. SyncScreen and ForgetScreen take areas out again. The order matters:
 * Refresh must see drawn_ as it was before the operation.
 */
#include "display/x11/server_surfaces.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

namespace platform::display::x11 {
namespace {

constexpr std::uint32_t kColourPlanes = 0x00FFFFFF;
constexpr std::uint8_t kKeepDest = 0b1010;  // the table whose result is D
// Pixmaps of destroyed surfaces kept for new ones, and the largest surface the server is asked
// for: beyond either, memory serves.
constexpr std::size_t kKeptPixmaps = 8;
// 268,435,456 bytes at four bytes a pixel: 8192 x 8192 just fits.
constexpr std::int64_t kMaxBytes = 256 << 20;

// X's GC functions are the same truth tables with the bits in the other order: bit
// (3 - (S << 1 | D)).
int Function(std::uint8_t table) {
  // Table 0b1100, whose result is S, gives 0b0011, GXcopy; kKeepDest gives 0b0101, GXnoop.
  int f = 0;
  for (int i = 0; i < 4; ++i) {
    if ((table >> i) & 1) f |= 1 << (3 - i);
  }
  return f;
}

// Compares the results for D = 0 and D = 1, in bits 0 and 1 for S = 0 and in bits 2 and 3 for S =
// 1. 0b1100 (S) gives 0, 0b0110 (S xor D) gives 5.
bool ReadsDest(std::uint8_t table) { return (((table >> 1) ^ table) & 0x5) != 0; }

Region Minus(Region region, const Region& hole) {
  for (const Rect& r : hole.Rects()) region = region.Subtract(r);
  return region;
}

}  // namespace

ServerSurfaces::ServerSurfaces(XConnection& connection, FrameImage& image,
                               const WindowStack& windows)
    : connection_(connection),
      image_(image),
      windows_(windows),
      gc_(XCreateGC(connection.display(), connection.root(), 0, nullptr)) {
  // Otherwise copies with this GC would send GraphicsExpose or NoExpose events.
  XSetGraphicsExposures(connection.display(), gc_, False);
}

ServerSurfaces::~ServerSurfaces() {
  ::Display* display = connection_.display();
  for (const auto& [id, pixmap] : pixmaps_) XFreePixmap(display, pixmap.pixmap);
  for (const ServerPixmap& pixmap : free_) XFreePixmap(display, pixmap.pixmap);
  XFreeGC(display, gc_);
}

bool ServerSurfaces::Possible(const XConnection& connection, const FrameImage& image) {
  return connection.depth() == 24 && image.Direct() != nullptr;
}

SurfaceId ServerSurfaces::Create(int width, int height) {
  // The protocol's coordinates are signed 16-bit numbers, hence 32767; the product is taken in 64
  // bits because it can exceed an int.
  if (width <= 0 || height <= 0 || width > 32767 || height > 32767 ||
      std::int64_t{width} * height * 4 > kMaxBytes || connection_.Lost()) {
    return 0;
  }
  ServerPixmap made{.width = width, .height = height};
  const auto kept = std::find_if(free_.begin(), free_.end(), [&](const ServerPixmap& p) {
    return p.width == width && p.height == height;
  });
  if (kept != free_.end()) {
    // A reused pixmap still has the pixels of its former surface; nothing clears it here.
    made = *kept;
    free_.erase(kept);
  } else {
    made.pixmap = XCreatePixmap(connection_.display(), connection_.root(),
                                static_cast<unsigned>(width), static_cast<unsigned>(height), 24);
    // The server says no (out of memory) only in an error, which comes after the request.
    if (!connection_.SyncSucceeded()) {
      XFreePixmap(connection_.display(), made.pixmap);
      return 0;
    }
  }
  const SurfaceId id = next_++;
  pixmaps_.emplace(id, made);
  return id;
}

void ServerSurfaces::Destroy(SurfaceId surface) {
  const auto it = pixmaps_.find(surface);
  if (it == pixmaps_.end()) return;
  free_.push_back(it->second);
  pixmaps_.erase(it);
  // New entries go to the back, so the front one has waited longest.
  if (free_.size() > kKeptPixmaps) {
    XFreePixmap(connection_.display(), free_.front().pixmap);
    free_.erase(free_.begin());
  }
}

Region ServerSurfaces::ScreenShown() const {
  Region shown;
  for (const auto& window : windows_) {
    if (window->mapped() && window->viewable()) shown = shown.Unite(window->state().bounds);
  }
  return shown;
}

std::vector<ServerSurfaces::Part> ServerSurfaces::PartsOf(SurfaceId surface,
                                                          const Region& area) const {
  std::vector<Part> parts;
  if (surface != kScreenSurface) {
    const auto it = pixmaps_.find(surface);
    if (it == pixmaps_.end()) return parts;
    for (const Rect& r : area.Rects()) parts.push_back({it->second.pixmap, r, 0, 0});
    return parts;
  }
  // Each part of the screen is on the topmost window over it.
  Region rest = area;
  // Each window takes its share of what is left, so no pixel is listed twice, and pixels over no
  // window are dropped. With a window at (100, 50), screen pixel (120, 60) becomes (20, 10) in it.
  for (const auto& window : windows_) {
    if (!window->mapped() || !window->viewable()) continue;
    const Rect& b = window->state().bounds;
    const Region here = rest.Intersect(b);
    for (const Rect& r : here.Rects()) {
      parts.push_back({window->xid(), r.Offset(-b.left, -b.top), b.left, b.top});
    }
    rest = rest.Subtract(b);
  }
  return parts;
}

Region ServerSurfaces::InImage(const Rect& r) const { return Minus(Region(r), drawn_); }

// Planes in op.planes follow whereSet, the others whereClear. With planes 0x0000FF the passes are
// masked 0x0000FF and 0xFFFF00; as the masks share no bit, the second pass does not disturb the
// first. An empty mask or a table that keeps D needs no request. `draw` must use gc_, or the
// settings have no effect.
template <class Draw>
void ServerSurfaces::Passes(const PlaneOp& op, Draw draw) {
  ::Display* display = connection_.display();
  const std::uint32_t set = op.planes & kColourPlanes;
  const auto pass = [&](unsigned long planes, std::uint8_t table) {
    if (planes == 0 || table == kKeepDest) return;
    XSetPlaneMask(display, gc_, planes);
    XSetFunction(display, gc_, Function(table));
    draw();
  };
  if (op.whereSet == op.whereClear) {
    // All planes, as the server's fastest copies want them, rather than the 24 of colour.
    pass(AllPlanes, op.whereSet);
  } else {
    pass(set, op.whereSet);
    pass(~set & kColourPlanes, op.whereClear);
  }
}

void ServerSurfaces::Refresh(SurfaceId dest, const Region& area, const PlaneOp& op) {
  // Keeping D counts as reading it, so an operation that leaves some planes alone also needs the
  // right pixels on the window first. Pixels in drawn_ are skipped: there the window is right and
  // the image stale.
  if (dest != kScreenSurface || !(ReadsDest(op.whereSet) || ReadsDest(op.whereClear))) return;
  for (const Part& p : PartsOf(dest, Minus(area, drawn_))) {
    image_.Show(p.drawable, p.part.Offset(p.x, p.y), p.x, p.y);
  }
}

void ServerSurfaces::Drew(SurfaceId dest, const Region& area) {
  if (dest != kScreenSurface) return;
  for (const Rect& r : area.Rects()) drawn_ = drawn_.Unite(r);
}

void ServerSurfaces::SyncScreen(const Region& area) {
  // Only server-drawn pixels are read back; the rest of the area is newest in the image, and
  // reading it would overwrite that.
  const Region stale = drawn_.Intersect(area);
  if (stale.Empty()) return;
  for (const Part& p : PartsOf(kScreenSurface, stale)) {
    image_.ReadPart(p.drawable, p.part.Offset(p.x, p.y), p.x, p.y);
  }
  drawn_ = Minus(drawn_, area);
}

// Nothing is read back: what the server drew there is given up and the image's pixels count again.
void ServerSurfaces::ForgetScreen(const Region& area) { drawn_ = Minus(drawn_, area); }

bool ServerSurfaces::DrewOnScreen(const Region& area) const {
  return !drawn_.Intersect(area).Empty();
}

void ServerSurfaces::Copy(SurfaceId dest, const Region& area, SurfaceId source, int dx, int dy,
                          PlaneOp op) {
  Refresh(dest, area, op);
  ::Display* display = connection_.display();
  const auto pixmap = pixmaps_.find(source);
  bool fromImage = false;
  for (const Part& d : PartsOf(dest, area)) {
    // The part in the source's pixels, and where its pixels go on the destination's drawable.
    const Rect from = d.part.Offset(d.x + dx, d.y + dy);
    // Added to a source coordinate, these give the drawable's: with d.x 100, dx 5 and part.left
    // 20, from.left is 125, toX is -105, and 125 - 105 is 20 again.
    const int toX = -d.x - dx;
    const int toY = -d.y - dy;
    if (source != kScreenSurface) {
      // An unknown source ends the call before the operation draws anything, and so before Drew.
      if (pixmap == pixmaps_.end()) return;
      Passes(op, [&] {
        XCopyArea(display, pixmap->second.pixmap, d.drawable, gc_, from.left, from.top,
                  static_cast<unsigned>(from.Width()), static_cast<unsigned>(from.Height()),
                  d.part.left, d.part.top);
      });
      continue;
    }
    // What the server drew comes from the windows; the rest is in the image.
    for (const Part& s : PartsOf(kScreenSurface, drawn_.Intersect(from))) {
      Passes(op, [&] {
        XCopyArea(display, s.drawable, d.drawable, gc_, s.part.left, s.part.top,
                  static_cast<unsigned>(s.part.Width()), static_cast<unsigned>(s.part.Height()),
                  s.part.left + s.x + toX, s.part.top + s.y + toY);
      });
    }
    const Region inImage = InImage(from);
    for (const Rect& r : inImage.Rects()) {
      Passes(op, [&] { image_.Show(d.drawable, r, -toX, -toY, gc_); });
      fromImage = true;
    }
  }
  // The server reads a shared image when it comes to the request: a pixmap, which keeps what it
  // is given, has it before the program draws on the framebuffer again.
  if (fromImage && image_.shared() && dest != kScreenSurface) XSync(display, False);
  Drew(dest, area);
}

void ServerSurfaces::PutImage(SurfaceId dest, const Region& area, const Rect& at, XImage* image,
                              PlaneOp op) {
  Refresh(dest, area, op);
  ::Display* display = connection_.display();
  for (const Part& d : PartsOf(dest, area)) {
    // From the drawable's pixels to the surface's, then to the image's, whose first pixel lies at
    // the corner of `at`.
    const Rect r = d.part.Offset(d.x - at.left, d.y - at.top);
    Passes(op, [&] {
      XPutImage(display, d.drawable, gc_, image, r.left, r.top, d.part.left, d.part.top,
                static_cast<unsigned>(r.Width()), static_cast<unsigned>(r.Height()));
    });
  }
  Drew(dest, area);
}

void ServerSurfaces::Put(SurfaceId dest, const Region& area, const Rect& at,
                         const std::uint32_t* pixels, int stride, PlaneOp op) {
  XImage* image = XCreateImage(connection_.display(), connection_.visual(), 24, ZPixmap, 0,
                               const_cast<char*>(reinterpret_cast<const char*>(pixels)),
                               static_cast<unsigned>(stride), static_cast<unsigned>(at.Height()),
                               32, stride * 4);
  if (image == nullptr) return;
  // The pixels are words in the host's byte order, not necessarily the server's; XInitImage then
  // sets the image up again for the changed field.
  image->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
  XInitImage(image);
  PutImage(dest, area, at, image, op);
  // XDestroyImage would free the data, which belongs to the caller.
  image->data = nullptr;
  XDestroyImage(image);
}

// Sent as a bitmap of one bit a pixel, which the server draws in the GC's foreground (1) and
// background (0).
void ServerSurfaces::PutMono(SurfaceId dest, const Region& area, const Rect& at,
                             const std::uint8_t* pixels, int stride, std::uint32_t one,
                             std::uint32_t zero, PlaneOp op) {
  const int rowBytes = (at.Width() + 7) / 8;
  std::vector<char> bits(static_cast<std::size_t>(rowBytes) * at.Height());
  for (int y = 0; y < at.Height(); ++y) {
    const std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
    char* out = bits.data() + static_cast<std::ptrdiff_t>(y) * rowBytes;
    for (int x = 0; x < at.Width(); x += 8) {
      unsigned byte = 0;
      // The leftmost pixel goes to the lowest bit and only bit 0 of each source byte counts: 1, 0,
      // 1, 1 gives 0b1101. Bits past the width stay 0.
      for (int bit = 0; bit < 8 && x + bit < at.Width(); ++bit) byte |= (row[x + bit] & 1u) << bit;
      out[x >> 3] = static_cast<char>(byte);
    }
  }
  XImage* image = XCreateImage(connection_.display(), connection_.visual(), 1, XYBitmap, 0,
                               bits.data(), static_cast<unsigned>(at.Width()),
                               static_cast<unsigned>(at.Height()), 8, rowBytes);
  if (image == nullptr) return;
  image->byte_order = LSBFirst;
  image->bitmap_bit_order = LSBFirst;
  XInitImage(image);
  XSetForeground(connection_.display(), gc_, one);
  XSetBackground(connection_.display(), gc_, zero);
  PutImage(dest, area, at, image, op);
  image->data = nullptr;
  XDestroyImage(image);
}

// No colour is passed: the source is the GC's foreground, which PutMono changes, so the result is
// fixed only when the tables in op ignore S. Planes 0x00FF00 with 0b1111 where set and 0b0000
// where clear fill with 0x00FF00.
void ServerSurfaces::Fill(SurfaceId dest, const Region& area, PlaneOp op) {
  Refresh(dest, area, op);
  ::Display* display = connection_.display();
  for (const Part& d : PartsOf(dest, area)) {
    Passes(op, [&] {
      XFillRectangle(display, d.drawable, gc_, d.part.left, d.part.top,
                     static_cast<unsigned>(d.part.Width()), static_cast<unsigned>(d.part.Height()));
    });
  }
  Drew(dest, area);
}

// Looks only in pixmaps_. XGetImage waits for the server, so earlier drawing is in the result; `r`
// must lie inside the pixmap. The top byte of each pixel is cleared.
bool ServerSurfaces::Read(SurfaceId source, const Rect& r, std::uint32_t* pixels, int stride) {
  const auto it = pixmaps_.find(source);
  if (it == pixmaps_.end() || r.Empty()) return false;
  XImage* image = XGetImage(connection_.display(), it->second.pixmap, r.left, r.top,
                            static_cast<unsigned>(r.Width()), static_cast<unsigned>(r.Height()),
                            AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  for (int y = 0; y < r.Height(); ++y) {
    for (int x = 0; x < r.Width(); ++x) {
      pixels[static_cast<std::ptrdiff_t>(y) * stride + x] =
          static_cast<std::uint32_t>(XGetPixel(image, x, y)) & kColourPlanes;
    }
  }
  XDestroyImage(image);
  return true;
}

}  // namespace platform::display::x11
