// Helpers for the GDI tests: bitmaps held in memory DCs, and pictures of what was drawn.
#pragma once

#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "gdi/dc.h"
#include "gdi/object_table.h"
#include "gdi/screen_dc.h"
#include "gdi/target.h"
#include "windows.h"

namespace gdi_test {

// The attributes of a live DC, as GDI keeps them.
inline const platform::gdi::Dc& DcState(HDC dc) {
  return *platform::gdi::ObjectTable::Get().Find<platform::gdi::Dc>(dc.value);
}

// The colour of the pixel at (x, y) in a DC's coordinates, read from the pixels that GDI keeps
// for its bitmap or the screen; 0xFFFFFFFF for no DC or outside them.
inline COLORREF PixelAt(HDC dc, int x, int y) {
  using namespace platform::gdi;
  const auto s = SourceOf(dc, {x, y, x + 1, y + 1});
  if (!s) return 0xFFFFFFFF;
  const int sx = x + s->originX;
  const int sy = y + s->originY;
  if (!s->surface.Bounds().Contains(sx, sy)) return 0xFFFFFFFF;
  if (s->surface.Mono()) return s->surface.Row<MonoPixel>(sy)[sx] ? RGB(255, 255, 255) : 0;
  return ToColorRef(s->surface.Row<ColourPixel>(sy)[sx] & kPixelMask<ColourPixel>);
}

// A memory DC holding a new bitmap of its own, filled with one colour; both are deleted at the
// end of the scope.
class MemoryBitmap {
 public:
  // Colour unless `mono`.
  MemoryBitmap(int width, int height, COLORREF fill, bool mono = false)
      : width_(width), height_(height) {
    dc_ = CreateCompatibleDC(HDC());
    bitmap_ = mono ? CreateBitmap(width, height, 1, 1, nullptr)
                   : CreateBitmap(width, height, 1, 32, nullptr);
    old_ = SelectObject(dc_, bitmap_);
    Fill(fill);
  }
  ~MemoryBitmap() {
    DeleteObject(SelectObject(dc_, old_));
    DeleteDC(dc_);
  }
  MemoryBitmap(const MemoryBitmap&) = delete;
  MemoryBitmap& operator=(const MemoryBitmap&) = delete;

  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bitmap_; }
  int width() const { return width_; }
  int height() const { return height_; }

  void Fill(COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    RECT all{0, 0, static_cast<std::int16_t>(width_), static_cast<std::int16_t>(height_)};
    FillRect(dc_, &all, brush);
    DeleteObject(brush);
  }
  COLORREF At(int x, int y) const { return PixelAt(dc_, x, y); }

  // Every pixel, row by row.
  std::vector<COLORREF> Pixels() const {
    std::vector<COLORREF> out;
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) out.push_back(At(x, y));
    }
    return out;
  }

 private:
  int width_;
  int height_;
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

// A screen DC whose geometry the test sets.
class ScreenDc {
 public:
  explicit ScreenDc(platform::gdi::DcGeometry geometry) : geometry_(std::move(geometry)) {
    dc_ = platform::gdi::CreateScreenDC([this] { return geometry_; });
  }
  ~ScreenDc() { platform::gdi::DeleteScreenDC(dc_); }
  ScreenDc(const ScreenDc&) = delete;
  ScreenDc& operator=(const ScreenDc&) = delete;

  HDC dc() const { return dc_; }
  platform::gdi::DcGeometry& geometry() { return geometry_; }

 private:
  platform::gdi::DcGeometry geometry_;
  HDC dc_;
};

inline COLORREF ScreenAt(int x, int y) {
  const auto& s = platform::gdi::Screen::Get();
  const std::uint32_t p = s.Pixels()[y * s.Width() + x];
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

// Writes what a DC's bitmap holds to a PNG file, enlarged `scale` times, so that a person can
// look at it.
inline bool WritePng(const std::string& path, const MemoryBitmap& bitmap, int scale) {
  const int w = bitmap.width() * scale;
  const int h = bitmap.height() * scale;
  std::vector<png_byte> rows(static_cast<std::size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const COLORREF c = bitmap.At(x / scale, y / scale);
      png_byte* p = &rows[(static_cast<std::size_t>(y) * w + x) * 3];
      p[0] = GetRValue(c);
      p[1] = GetGValue(c);
      p[2] = GetBValue(c);
    }
  }
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back here; nothing is constructed after this point.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < h; ++y) png_write_row(png, &rows[static_cast<std::size_t>(y) * w * 3]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
  return true;
}

}  // namespace gdi_test
