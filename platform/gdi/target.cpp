/*
 * Turns a DC handle into the pixels, origin and clip that one drawing call or blit works with. A
 * screen DC maps to the shared Screen framebuffer, which is brought up to date before the caller
 * touches it; a memory DC maps to its selected bitmap, with origin 0, 0. After drawing on a
 * target, the caller reports the area through Changed, which does nothing for bitmaps.
 */
#include "gdi/target.h"

#include "gdi/object_table.h"

namespace platform::gdi {
namespace {

Bitmap* BitmapOf(const Dc& dc) { return ObjectTable::Get().Find<Bitmap>(dc.bitmap.value); }

Surface ScreenSurface() {
  Screen& screen = Screen::Get();
  return {.colour = screen.Pixels(),
          .width = screen.DeviceWidth(),
          .height = screen.DeviceHeight(),
          .scale = screen.Scale()};
}

}  // namespace

void DrawTarget::Changed(const Rect& r) const {
  if (screen) Screen::Get().MarkDirty(r.Intersect(clip.Bounds()));
}

std::optional<DrawTarget> TargetOf(HDC hdc, const Rect& overwritten, const Rect& touched) {
  Dc* dc = ObjectTable::Get().Find<Dc>(hdc.value);
  if (!dc) return std::nullopt;
  DrawTarget t{.dc = dc};
  if (dc->IsScreen()) {
    const DcGeometry g = dc->geometry();
    t.surface = ScreenSurface();
    t.originX = g.originX;
    t.originY = g.originY;
    const Screen& screen = Screen::Get();
    t.clip = g.clip.Intersect(Rect{0, 0, screen.Width(), screen.Height()}).Scaled(screen.Scale());
    t.screen = true;
    // ToSurface uses the origins and surface.scale, so these must be set by now. With origin (10,
    // 20) and scale 2, {0, 0, 5, 5} becomes {20, 40, 30, 50}.
    const Region overwrittenArea = t.clip.Intersect(t.ToSurface(overwritten));
    Region read = t.clip.Intersect(t.ToSurface(touched));
    for (const Rect& r : overwrittenArea.Rects()) read = read.Subtract(r);
    Screen::Get().Forget(overwrittenArea);
    Screen::Get().Sync(read);
  } else if (Bitmap* bitmap = BitmapOf(*dc)) {
    const Rect bounds{0, 0, bitmap->Width(), bitmap->Height()};
    t.surface =
        overwritten.Intersect(bounds) == bounds ? bitmap->PixelsForOverwrite() : bitmap->Pixels();
    t.clip = Region(t.surface.Bounds());
  }
  return t;
}

std::optional<BlitSource> SourceOf(HDC hdc, const Rect& touched) {
  Dc* dc = ObjectTable::Get().Find<Dc>(hdc.value);
  if (!dc) return std::nullopt;
  if (!dc->IsScreen()) {
    Bitmap* bitmap = BitmapOf(*dc);
    // A DC whose bitmap isn't found still gives a source, but one for which HasPixels() is false.
    return BlitSource{.dc = dc, .surface = bitmap ? bitmap->PixelsToRead() : Surface{}};
  }
  const DcGeometry g = dc->geometry();
  const Screen& screen = Screen::Get();
  screen.Sync(Region(ScaledToSurface(touched.Offset(g.originX, g.originY), screen.Scale())
                         .Intersect({0, 0, screen.DeviceWidth(), screen.DeviceHeight()})));
  return BlitSource{
      .dc = dc, .surface = ScreenSurface(), .originX = g.originX, .originY = g.originY};
}

}  // namespace platform::gdi
