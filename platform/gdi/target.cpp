#include "gdi/target.h"

#include "gdi/object_table.h"

namespace platform::gdi {
namespace {

// The pixels of the DC's bitmap, to draw on them or only to read them.
Surface BitmapSurface(const Dc& dc, bool toDraw) {
  Bitmap* bitmap = ObjectTable::Get().Find<Bitmap>(dc.bitmap.value);
  if (!bitmap) return {};
  return toDraw ? bitmap->Pixels() : bitmap->PixelsToRead();
}

Surface ScreenSurface() {
  Screen& screen = Screen::Get();
  return {.colour = screen.Pixels(), .width = screen.Width(), .height = screen.Height()};
}

}  // namespace

void DrawTarget::Changed(const Rect& r) const {
  if (screen) Screen::Get().MarkDirty(r.Intersect(clip.Bounds()));
}

std::optional<DrawTarget> TargetOf(HDC hdc) {
  Dc* dc = ObjectTable::Get().Find<Dc>(hdc.value);
  if (!dc) return std::nullopt;
  DrawTarget t{.dc = dc};
  if (dc->IsScreen()) {
    const DcGeometry g = dc->geometry();
    t.surface = ScreenSurface();
    t.originX = g.originX;
    t.originY = g.originY;
    t.clip = g.clip.Intersect(t.surface.Bounds());
    t.screen = true;
  } else {
    t.surface = BitmapSurface(*dc, true);
    t.clip = Region(t.surface.Bounds());
  }
  return t;
}

std::optional<BlitSource> SourceOf(HDC hdc) {
  Dc* dc = ObjectTable::Get().Find<Dc>(hdc.value);
  if (!dc) return std::nullopt;
  if (!dc->IsScreen()) return BlitSource{.dc = dc, .surface = BitmapSurface(*dc, false)};
  const DcGeometry g = dc->geometry();
  return BlitSource{
      .dc = dc, .surface = ScreenSurface(), .originX = g.originX, .originY = g.originY};
}

}  // namespace platform::gdi
