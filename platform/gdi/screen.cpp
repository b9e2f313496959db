// The framebuffer and the DCs that draw onto it.
#include <utility>

#include "gdi/gdi_state.h"
#include "gdi/object_table.h"
#include "gdi/screen_dc.h"

namespace platform::gdi {

namespace {

// Beyond this many separate parts, the changes merge into their bounding rectangle.
constexpr std::size_t kMaxDirtyParts = 8;

}  // namespace

// Works on the current GdiState's screen, so a state must be current already. The sizes are stored
// first because DeviceWidth and DeviceHeight are computed from them: 640 x 480 at scale 2 needs
// 1280 x 960 pixels.
void Screen::Init(int width, int height, int scale, std::uint32_t* memory,
                  display::Surfaces* surfaces) {
  Screen& s = Get();
  s.surfaces_ = surfaces;
  s.width_ = width;
  s.height_ = height;
  s.scale_ = scale;
  if (memory != nullptr) {
    s.owned_.clear();
    s.pixels_ = memory;
  } else {
    s.owned_.assign(static_cast<std::size_t>(s.DeviceWidth()) * s.DeviceHeight(), 0);
    s.pixels_ = s.owned_.data();
  }
  // Everything counts as changed, so that the first TakeDirty covers the whole screen.
  s.dirty_ = Region(Rect{0, 0, s.DeviceWidth(), s.DeviceHeight()});
}

Screen& Screen::Get() { return GdiState::Current().screen; }

Region Screen::TakeDirty() { return std::exchange(dirty_, Region()); }

void Screen::MarkDirty(const Rect& r) {
  Rect part = r.Intersect({0, 0, DeviceWidth(), DeviceHeight()});
  if (part.Empty()) return;
  for (const Rect& d : dirty_.Rects()) {
    // Skips the union when a single part already covers the new one.
    if (d.Intersect(part) == part) return;
  }
  dirty_ = dirty_.Unite(part);
  // A ninth part collapses the list into one rectangle, which may include unchanged pixels.
  if (dirty_.Rects().size() > kMaxDirtyParts) dirty_ = Region(dirty_.Bounds());
}

HDC CreateScreenDC(GeometrySource geometry) {
  return geometry ? AddDc(std::move(geometry)) : HDC();
}

// Leaves any other handle alone, including that of a DC that does not draw on the screen.
void DeleteScreenDC(HDC hdc) {
  if (const Dc* dc = ObjectTable::Get().Find<Dc>(hdc.value); dc && dc->IsScreen()) RemoveDc(hdc);
}

}  // namespace platform::gdi
