// The framebuffer and the DCs that draw onto it.
#include <utility>

#include "gdi/object_table.h"
#include "gdi/screen_dc.h"

namespace platform::gdi {

void Screen::Init(int width, int height) {
  Screen& s = Get();
  s.width_ = width;
  s.height_ = height;
  s.pixels_.assign(static_cast<std::size_t>(width) * height, 0);
  s.dirty_ = {0, 0, width, height};
}

Screen& Screen::Get() {
  static Screen screen;
  return screen;
}

Rect Screen::TakeDirty() { return std::exchange(dirty_, Rect{}); }

void Screen::MarkDirty(const Rect& r) {
  dirty_ = dirty_.Union(r.Intersect({0, 0, width_, height_}));
}

HDC CreateScreenDC(GeometrySource geometry) {
  return geometry ? AddDc(std::move(geometry)) : HDC();
}

void DeleteScreenDC(HDC hdc) {
  if (const Dc* dc = ObjectTable::Get().Find<Dc>(hdc.value); dc && dc->IsScreen()) RemoveDc(hdc);
}

}  // namespace platform::gdi
