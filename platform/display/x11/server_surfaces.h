// The surfaces that the X server draws: pixmaps of the screen's depth, and the screen as the
// program's windows show it. The screen's pixels live in the frame image (the framebuffer)
// except where the server drew them itself; those parts are read back when the program draws
// there in memory, and the windows never get the image's stale pixels over them.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "display/surfaces.h"
#include "display/x11/frame_image.h"
#include "display/x11/window_stack.h"
#include "display/x11/x_connection.h"
#include "display/x11/x_window.h"
#include "display/x11/xlib.h"

namespace platform::display::x11 {

class ServerSurfaces final : public Surfaces {
 public:
  ServerSurfaces(XConnection& connection, FrameImage& image, const WindowStack& windows);
  ~ServerSurfaces() override;
  ServerSurfaces(const ServerSurfaces&) = delete;
  ServerSurfaces& operator=(const ServerSurfaces&) = delete;

  // Whether the server's pixels are the framebuffer's (24 bits of XRGB in 32-bit pixels) and the
  // framebuffer lives in the image, so that both sides can draw the same screen.
  static bool Possible(const XConnection& connection, const FrameImage& image);

  SurfaceId Create(int width, int height) override;
  void Destroy(SurfaceId surface) override;
  Region ScreenShown() const override;
  void SyncScreen(const Region& area) override;
  void ForgetScreen(const Region& area) override;
  bool DrewOnScreen(const Region& area) const override;
  void Copy(SurfaceId dest, const Region& area, SurfaceId source, int dx, int dy,
            PlaneOp op) override;
  void Put(SurfaceId dest, const Region& area, const Rect& at, const std::uint32_t* pixels,
           int stride, PlaneOp op) override;
  void PutMono(SurfaceId dest, const Region& area, const Rect& at, const std::uint8_t* pixels,
               int stride, std::uint32_t one, std::uint32_t zero, PlaneOp op) override;
  void Fill(SurfaceId dest, const Region& area, PlaneOp op) override;
  bool Read(SurfaceId source, const Rect& r, std::uint32_t* pixels, int stride) override;

  // The parts of `r` (screen pixels) whose pixels the image holds.
  Region InImage(const Rect& r) const;

 private:
  struct ServerPixmap {
    Pixmap pixmap = None;
    int width = 0;
    int height = 0;
  };
  // A part of a surface's area on one drawable: `part` in the drawable's pixels, which are the
  // surface's offset by (x, y).
  struct Part {
    Drawable drawable;
    Rect part;
    int x;
    int y;
  };
  std::vector<Part> PartsOf(SurfaceId surface, const Region& area) const;
  // Runs `draw` once for every pass that `op` needs, with the GC set for it.
  template <class Draw>
  void Passes(const PlaneOp& op, Draw draw);
  // Before an operation that reads the screen's pixels within `area` on the server: shows
  // there what only the image holds.
  void Refresh(SurfaceId dest, const Region& area, const PlaneOp& op);
  void Drew(SurfaceId dest, const Region& area);
  // Puts `image`, whose top-left corner lands on the corner of `at`, within `area`.
  void PutImage(SurfaceId dest, const Region& area, const Rect& at, XImage* image, PlaneOp op);

  XConnection& connection_;
  FrameImage& image_;
  const WindowStack& windows_;
  GC gc_;
  std::unordered_map<SurfaceId, ServerPixmap> pixmaps_;
  std::vector<ServerPixmap> free_;  // pixmaps of destroyed surfaces, for new ones of their size
  SurfaceId next_ = 1;
  Region drawn_;  // screen pixels that the server drew and the image does not hold
};

}  // namespace platform::display::x11
