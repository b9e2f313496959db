// BitBlt and StretchBlt: every ternary raster operation between the DC's brush, a
// source and the destination, with the conversions between colour and monochrome. Between
// surfaces of different scales the source's pixels are stretched to the destination's: a bitmap
// of one device pixel per pixel lands on the screen of scale N as N x N blocks, and a copy of the
// screen into a bitmap made for it keeps every device pixel.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <vector>

#include "gdi/display_blit.h"
#include "gdi/object_table.h"
#include "gdi/raster_op.h"
#include "gdi/target.h"

namespace platform::gdi {
namespace {

// A run of pixels given by its start and a signed length, the sign turned into a mirroring.
struct Span {
  int start;
  int length;
  bool mirrored;
};
Span Normalise(int start, int length) {
  return length < 0 ? Span{start + length, -length, true} : Span{start, length, false};
}

// Colours that a conversion between the formats uses: a colour source pixel equal to the
// source's background becomes 1 (white) on a monochrome destination; a monochrome source pixel
// becomes the destination's background (1) or text colour (0).
struct Conversion {
  ColourPixel sourceBk = 0;
  ColourPixel destBk = 0;
  ColourPixel destText = 0;
};

template <class D, class S>
D Convert(S s, const Conversion& c) {
  if constexpr (std::is_same_v<D, S>) {
    return s;
  } else if constexpr (std::is_same_v<D, MonoPixel>) {
    return (s & kPixelMask<ColourPixel>) == c.sourceBk ? 1 : 0;
  } else {
    return s ? c.destBk : c.destText;
  }
}

struct Job {
  Surface dest;
  Surface source;  // when the operation reads one
  Rect destRect;   // surface pixels
  Rect sourceRect;
  bool mirrorX = false;
  bool mirrorY = false;
  RasterOp op{};
  COLORREF pattern = 0;
  Conversion conversion;
};

// The source column or row that a destination column or row shows: nearest neighbour.
int SourceIndex(int i, int destLength, int sourceLength, bool mirrored) {
  const int j = destLength == sourceLength
                    ? i
                    : static_cast<int>(static_cast<std::int64_t>(i) * sourceLength / destLength);
  return mirrored ? sourceLength - 1 - j : j;
}

template <class D, class S>
void Run(const Job& job, const Region& clip) {
  const D pattern = PixelOf<D>(job.pattern);
  const bool reads = job.op.UsesSource();
  const Rect& dr = job.destRect;
  const Rect& sr = job.sourceRect;
  const bool oneToOne = dr.Width() == sr.Width() && !job.mirrorX;
  const Conversion conversion = job.conversion;
  auto convert = [conversion](S v) { return Convert<D>(v, conversion); };

  // Source column of each destination column, -1 where it lies outside the source.
  std::vector<int> columns;
  if (reads) {
    columns.resize(dr.Width());
    for (int i = 0; i < dr.Width(); ++i) {
      const int x = sr.left + SourceIndex(i, dr.Width(), sr.Width(), job.mirrorX);
      columns[i] = x >= 0 && x < job.source.width ? x : -1;
    }
  }
  std::vector<D> scratch;

  const Region areas = clip.Intersect(dr);
  for (const Rect& area : areas.Rects()) {
    for (int y = area.top; y < area.bottom; ++y) {
      D* out = job.dest.Row<D>(y);
      int x0 = area.left;
      int x1 = area.right;
      if (!reads) {
        FillRow(job.op, out + x0, pattern, x1 - x0);
        continue;
      }
      const int sy = sr.top + SourceIndex(y - dr.top, dr.Height(), sr.Height(), job.mirrorY);
      if (sy < 0 || sy >= job.source.height) continue;
      // What lies outside the source is not read, and the destination there stays.
      while (x0 < x1 && columns[x0 - dr.left] < 0) ++x0;
      while (x1 > x0 && columns[x1 - 1 - dr.left] < 0) --x1;
      if (x0 == x1) continue;
      const S* row = job.source.Row<S>(sy);
      if (oneToOne) {
        const S* first = row + columns[x0 - dr.left];
        if constexpr (std::is_same_v<D, S>) {
          CombineRow(job.op, out + x0, first, pattern, x1 - x0);
        } else {
          CombineRow(job.op, out + x0, first, pattern, x1 - x0, convert);
        }
      } else {
        scratch.resize(x1 - x0);
        for (int x = x0; x < x1; ++x) scratch[x - x0] = convert(row[columns[x - dr.left]]);
        CombineRow(job.op, out + x0, scratch.data(), pattern, x1 - x0);
      }
    }
  }
}

template <class D>
void RunFor(const Job& job, const Region& clip) {
  if (job.source.Mono()) {
    Run<D, MonoPixel>(job, clip);
  } else {
    Run<D, ColourPixel>(job, clip);
  }
}

// A copy of the part of a surface within `r`, for a blit whose source and destination are the
// same pixels; `r` is moved to the copy's coordinates.
class Snapshot {
 public:
  Snapshot(const Surface& s, Rect& r) {
    const Rect part = r.Intersect(s.Bounds());
    surface_.width = std::max(part.Width(), 0);
    surface_.height = std::max(part.Height(), 0);
    if (s.Mono()) {
      surface_.mono = Copy(s, part, mono_);
    } else {
      surface_.colour = Copy(s, part, colour_);
    }
    r = r.Offset(-part.left, -part.top);
  }
  const Surface& surface() const { return surface_; }

 private:
  template <class T>
  T* Copy(const Surface& s, const Rect& part, std::vector<T>& store) {
    store.resize(static_cast<std::size_t>(surface_.width) * surface_.height);
    for (int y = 0; y < surface_.height; ++y) {
      std::copy_n(s.Row<T>(part.top + y) + part.left, surface_.width,
                  store.data() + static_cast<std::size_t>(y) * surface_.width);
    }
    return store.data();
  }

  std::vector<ColourPixel> colour_;
  std::vector<MonoPixel> mono_;
  Surface surface_;
};

BOOL Blit(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc,
          int wSrc, int hSrc, DWORD rop) {
  const RasterOp op = RasterOp::FromCode(rop);
  const Span dx = Normalise(xDest, wDest);
  const Span dy = Normalise(yDest, hDest);
  const Span sx = Normalise(xSrc, wSrc);
  const Span sy = Normalise(ySrc, hSrc);
  const Rect destRect{dx.start, dy.start, dx.start + dx.length, dy.start + dy.length};

  Dc* destDc = ObjectTable::Get().Find<Dc>(hdcDest.value);
  if (!destDc) return FALSE;
  Dc* sourceDc = op.UsesSource() ? ObjectTable::Get().Find<Dc>(hdcSrc.value) : nullptr;
  if (op.UsesSource() && !sourceDc) return FALSE;
  COLORREF pattern = 0;
  if (op.UsesPattern()) {
    const Brush* brush = ObjectTable::Get().Find<Brush>(destDc->brush.value);
    if (!brush || brush->style == BS_NULL) return TRUE;
    pattern = brush->colour;
  }
  const bool oneToOne = dx.length == sx.length && dy.length == sy.length &&
                        dx.mirrored == sx.mirrored && dy.mirrored == sy.mirrored;
  if ((oneToOne || !sourceDc) && !destRect.Empty() &&
      BlitOnDisplay({.dest = destDc,
                     .source = sourceDc,
                     .destRect = destRect,
                     .sourceX = sx.start,
                     .sourceY = sy.start,
                     .op = op,
                     .pattern = pattern})) {
    return TRUE;
  }
  const Rect sourceArea{sx.start, sy.start, sx.start + sx.length, sy.start + sy.length};
  std::optional<BlitSource> source;
  if (sourceDc) source = SourceOf(hdcSrc, sourceArea);
  // What the blit sets without reading it: the whole rectangle, or where a source is copied one
  // to one, the part of it that has source pixels.
  Rect overwritten;
  if (!op.UsesDest()) {
    overwritten = destRect;
    if (source) {
      const Surface& pixels = source->surface;
      const Rect bounds{0, 0, pixels.width / pixels.scale, pixels.height / pixels.scale};
      overwritten = oneToOne
                        ? destRect.Intersect(bounds.Offset(dx.start - sx.start - source->originX,
                                                           dy.start - sy.start - source->originY))
                        : Rect{};
    }
  }
  std::optional<DrawTarget> target = TargetOf(hdcDest, overwritten, destRect);
  if (!target) return FALSE;

  Job job;
  job.dest = target->surface;
  job.op = op;
  job.pattern = pattern;
  job.destRect = target->ToSurface(destRect);
  std::optional<Snapshot> snapshot;
  if (source) {
    job.source = source->surface;
    job.sourceRect =
        ScaledToSurface(sourceArea.Offset(source->originX, source->originY), source->surface.scale);
    job.mirrorX = dx.mirrored != sx.mirrored;
    job.mirrorY = dy.mirrored != sy.mirrored;
    job.conversion = {.sourceBk = ToPixel(source->dc->bkColour),
                      .destBk = ToPixel(target->dc->bkColour),
                      .destText = ToPixel(target->dc->textColour)};
    if (job.sourceRect.Empty() || !job.source.HasPixels()) return TRUE;
    if (job.source.SameMemory(job.dest)) {
      snapshot.emplace(job.source, job.sourceRect);
      job.source = snapshot->surface();
    }
  }
  if (job.destRect.Empty() || !job.dest.HasPixels()) return TRUE;

  if (job.dest.Mono()) {
    RunFor<MonoPixel>(job, target->clip);
  } else {
    RunFor<ColourPixel>(job, target->clip);
  }
  target->Changed(job.destRect);
  return TRUE;
}

}  // namespace
}  // namespace platform::gdi

BOOL BitBlt(HDC hdcDest, int nXDest, int nYDest, int nWidth, int nHeight, HDC hdcSrc, int nXSrc,
            int nYSrc, DWORD dwRop) {
  return platform::gdi::Blit(hdcDest, nXDest, nYDest, nWidth, nHeight, hdcSrc, nXSrc, nYSrc, nWidth,
                             nHeight, dwRop);
}

BOOL StretchBlt(HDC hdcDest, int nXOriginDest, int nYOriginDest, int nWidthDest, int nHeightDest,
                HDC hdcSrc, int nXOriginSrc, int nYOriginSrc, int nWidthSrc, int nHeightSrc,
                DWORD dwRop) {
  return platform::gdi::Blit(hdcDest, nXOriginDest, nYOriginDest, nWidthDest, nHeightDest, hdcSrc,
                             nXOriginSrc, nYOriginSrc, nWidthSrc, nHeightSrc, dwRop);
}
