// BitBlt, StretchBlt and PatBlt: every ternary raster operation between the DC's brush, a
// source and the destination, with the conversions between colour and monochrome.
#include <cstdlib>
#include <optional>
#include <type_traits>
#include <vector>

#include "gdi/object_table.h"
#include "gdi/raster_op.h"
#include "gdi/target.h"

namespace platform::gdi {
namespace {

// A rectangle given by a corner and a signed size, with the sign turned into a mirroring.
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
  Surface source;  // unset when the operation does not read it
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
  const bool reads = job.source.colour || job.source.mono;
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

// A copy of the part of `s` within `r`, for a blit whose source and destination are the same
// pixels; `r` is moved to the copy's coordinates.
struct Snapshot {
  std::vector<ColourPixel> colour;
  std::vector<MonoPixel> mono;
  Surface surface;
};
Snapshot TakeSnapshot(const Surface& s, Rect& r) {
  const Rect part = r.Intersect(s.Bounds());
  Snapshot snap;
  snap.surface.width = std::max(part.Width(), 0);
  snap.surface.height = std::max(part.Height(), 0);
  const std::size_t n = static_cast<std::size_t>(snap.surface.width) * snap.surface.height;
  auto copy = [&](auto& store, auto* unused) {
    using T = std::remove_pointer_t<decltype(unused)>;
    store.resize(n);
    for (int y = 0; y < snap.surface.height; ++y) {
      std::copy_n(s.Row<T>(part.top + y) + part.left, snap.surface.width,
                  store.data() + static_cast<std::size_t>(y) * snap.surface.width);
    }
  };
  if (s.Mono()) {
    copy(snap.mono, static_cast<MonoPixel*>(nullptr));
    snap.surface.mono = snap.mono.data();
  } else {
    copy(snap.colour, static_cast<ColourPixel*>(nullptr));
    snap.surface.colour = snap.colour.data();
  }
  r = r.Offset(-part.left, -part.top);
  return snap;
}

BOOL Blit(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc,
          int wSrc, int hSrc, DWORD rop) {
  std::optional<DrawTarget> target = TargetOf(hdcDest);
  if (!target) return FALSE;
  Job job;
  job.dest = target->surface;
  job.op = RasterOp::FromCode(rop);
  const Span dx = Normalise(xDest, wDest);
  const Span dy = Normalise(yDest, hDest);
  job.destRect =
      target->ToSurface({dx.start, dy.start, dx.start + dx.length, dy.start + dy.length});

  std::optional<Snapshot> snapshot;
  if (job.op.UsesSource()) {
    const std::optional<BlitSource> source = SourceOf(hdcSrc);
    if (!source) return FALSE;
    const Span sx = Normalise(xSrc, wSrc);
    const Span sy = Normalise(ySrc, hSrc);
    job.source = source->surface;
    job.sourceRect = Rect{sx.start, sy.start, sx.start + sx.length, sy.start + sy.length}.Offset(
        source->originX, source->originY);
    job.mirrorX = dx.mirrored != sx.mirrored;
    job.mirrorY = dy.mirrored != sy.mirrored;
    job.conversion = {.sourceBk = ToPixel(source->dc->bkColour),
                      .destBk = ToPixel(target->dc->bkColour),
                      .destText = ToPixel(target->dc->textColour)};
    if (job.sourceRect.Empty()) return TRUE;
    if (job.source.SameMemory(job.dest)) {
      snapshot = TakeSnapshot(job.source, job.sourceRect);
      job.source = snapshot->surface;
    }
  }
  if (job.op.UsesPattern()) {
    const Brush* brush = ObjectTable::Get().Find<Brush>(target->dc->brush.value);
    if (!brush || brush->style == BS_NULL) return TRUE;
    job.pattern = brush->colour;
  }
  if (job.destRect.Empty() || !(job.dest.colour || job.dest.mono)) return TRUE;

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

BOOL PatBlt(HDC hdc, int nLeftRect, int nTopRect, int nWidth, int nHeight, DWORD fdwRop) {
  if (platform::gdi::RasterOp::FromCode(fdwRop).UsesSource()) return FALSE;
  return platform::gdi::Blit(hdc, nLeftRect, nTopRect, nWidth, nHeight, HDC(), 0, 0, nWidth,
                             nHeight, fdwRop);
}
