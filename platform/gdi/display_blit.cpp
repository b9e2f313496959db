#include "gdi/display_blit.h"

#include <optional>

#include "gdi/object_table.h"

namespace platform::gdi {
namespace {

// One side of the blit: a surface of the display, or a bitmap that is in memory for now.
struct End {
  display::SurfaceId id = display::kScreenSurface;
  Bitmap* bitmap = nullptr;  // nullptr for the screen
  Rect bounds;
  Region clip;  // where a destination may be drawn on
  int originX = 0;
  int originY = 0;
  bool OnDisplay() const { return !bitmap || bitmap->OnDisplay() != 0; }
};

std::optional<End> EndOf(const Dc& dc) {
  if (dc.IsScreen()) {
    const Screen& screen = Screen::Get();
    const DcGeometry g = dc.geometry();
    const Rect bounds{0, 0, screen.Width(), screen.Height()};
    return End{.bounds = bounds,
               .clip = g.clip.Intersect(bounds),
               .originX = g.originX,
               .originY = g.originY};
  }
  Bitmap* bitmap = ObjectTable::Get().Find<Bitmap>(dc.bitmap.value);
  if (!bitmap) return std::nullopt;
  return End{.id = bitmap->OnDisplay(),
             .bitmap = bitmap,
             .bounds = bitmap->Bounds(),
             .clip = Region(bitmap->Bounds())};
}

// The tables of the operation for the planes where the pattern is 1 and where it is 0.
display::PlaneOp PlaneOpOf(RasterOp op, COLORREF pattern) {
  return {.planes = op.UsesPattern() ? ToPixel(pattern) : 0,
          .whereSet = static_cast<std::uint8_t>(op.index >> 4),
          .whereClear = static_cast<std::uint8_t>(op.index & 0x0F)};
}

bool Covers(const Region& area, const Rect& r) {
  return area.Rects().size() == 1 && area.Rects().front() == r;
}

}  // namespace

bool BlitOnDisplay(const DisplayBlit& blit) {
  display::Surfaces* surfaces = Screen::Get().Surfaces();
  if (!surfaces) return false;
  std::optional<End> dest = EndOf(*blit.dest);
  if (!dest || (dest->bitmap && !dest->bitmap->Displayable())) return false;
  std::optional<End> source;
  if (blit.source) {
    source = EndOf(*blit.source);
    if (!source || source->bitmap == dest->bitmap) return false;
  }
  const Rect destRect = blit.destRect.Offset(dest->originX, dest->originY);
  Region area = dest->clip.Intersect(destRect);
  if (!dest->bitmap) {
    // The screen is drawn on by the display only from a bitmap on the display, where the
    // program's windows show it; a bitmap in memory goes there when it is copied onto the
    // screen again. Fills and bitmaps in memory are drawn in memory, and shown as any drawing
    // in memory is.
    if (!source || !source->bitmap) return false;
    Region hidden = area;
    const Region shown = surfaces->ScreenShown();
    for (const Rect& r : shown.Rects()) hidden = hidden.Subtract(r);
    if (!hidden.Empty()) return false;
    if (!source->OnDisplay()) {
      if (!source->bitmap->Displayable() || !source->bitmap->CopiedOntoScreenAgain() ||
          !source->bitmap->MoveToDisplay(false)) {
        return false;
      }
      source->id = source->bitmap->OnDisplay();
    }
  }
  int dx = 0;
  int dy = 0;
  if (source) {
    // What lies outside the source is not read, and the destination there stays.
    dx = blit.sourceX + source->originX - destRect.left;
    dy = blit.sourceY + source->originY - destRect.top;
    area = area.Intersect(source->bounds.Offset(-dx, -dy));
  }
  if (area.Empty()) return true;
  if (dest->bitmap && !dest->OnDisplay()) {
    // A bitmap in memory goes on the display for what the display drew: a bitmap there, or
    // the screen where the display drew it. A bitmap that becomes a copy of the whole screen
    // (a screen saver's picture of the desktop) goes there too, where the screen's pixels
    // already are: in memory it would be one more screen's worth of the program's memory.
    const bool overwritten = !blit.op.UsesDest() && Covers(area, dest->bounds);
    bool fromDisplay = false;
    if (source && source->bitmap) {
      fromDisplay = source->OnDisplay();
    } else if (source) {
      const Region read = area.Offset(dx, dy);
      fromDisplay = surfaces->DrewOnScreen(read) || (overwritten && Covers(read, source->bounds));
    }
    if (!fromDisplay) return false;
    if (!dest->bitmap->MoveToDisplay(overwritten)) return false;
    dest->id = dest->bitmap->OnDisplay();
  }

  const display::PlaneOp op = PlaneOpOf(blit.op, blit.pattern);
  if (!source) {
    surfaces->Fill(dest->id, area, op);
  } else if (source->OnDisplay()) {
    surfaces->Copy(dest->id, area, source->id, dx, dy, op);
  } else if (!source->bitmap->Mono()) {
    const Surface s = source->bitmap->PixelsToRead();
    surfaces->Put(dest->id, area, source->bounds.Offset(-dx, -dy), s.colour, s.width, op);
  } else {
    // Monochrome: 1 is the destination's background colour, 0 its text colour.
    const Surface s = source->bitmap->PixelsToRead();
    const Rect at = area.Bounds();
    surfaces->PutMono(dest->id, area, at, s.Row<MonoPixel>(at.top + dy) + at.left + dx, s.width,
                      ToPixel(blit.dest->bkColour), ToPixel(blit.dest->textColour), op);
  }
  return true;
}

}  // namespace platform::gdi
