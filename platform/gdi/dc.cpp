// Creating and deleting DCs, selecting objects into them, and their attributes.
#include "gdi/dc.h"

#include <utility>

#include "gdi/object_table.h"

namespace platform::gdi {
namespace {

// Puts `object` in `slot`, counting the selections of the old and the new object.
template <class H>
H Reselect(H& slot, WORD object) {
  auto& table = ObjectTable::Get();
  const H old = slot;
  if (auto* e = table.Find(old.value)) --e->selections;
  if (auto* e = table.Find(object)) ++e->selections;
  slot = H(object);
  return old;
}

// What the colour setters return for an invalid DC.
constexpr COLORREF kNoColour = 0x80000000;

// Sets an attribute and returns what it was; `fallback` for an invalid DC.
template <class T>
T Exchange(HDC hdc, T Dc::*member, T value, T fallback) {
  Dc* dc = ObjectTable::Get().Find<Dc>(hdc.value);
  return dc ? std::exchange(dc->*member, value) : fallback;
}

template <class T>
T Read(HDC hdc, T Dc::*member, T fallback) {
  const Dc* dc = ObjectTable::Get().Find<Dc>(hdc.value);
  return dc ? dc->*member : fallback;
}

}  // namespace

HDC AddDc(GeometrySource geometry) {
  auto& table = ObjectTable::Get();
  const bool memory = !geometry;
  Dc fresh;
  fresh.geometry = std::move(geometry);
  const HDC hdc(table.Add(std::move(fresh)));
  if (Dc* dc = table.Find<Dc>(hdc.value)) {
    if (memory) Reselect(dc->bitmap, table.DefaultBitmap().value);
    Reselect(dc->brush, table.Stock(WHITE_BRUSH));
    Reselect(dc->font, table.Stock(SYSTEM_FONT));
  }
  return hdc;
}

void RemoveDc(HDC hdc) {
  auto& table = ObjectTable::Get();
  Dc* dc = table.Find<Dc>(hdc.value);
  if (!dc) return;
  Reselect(dc->bitmap, 0);
  Reselect(dc->brush, 0);
  Reselect(dc->font, 0);
  table.Remove(hdc.value);
}

}  // namespace platform::gdi

using platform::gdi::Dc;
using platform::gdi::ObjectTable;

HDC CreateCompatibleDC(HDC hdc) {
  if (hdc && !ObjectTable::Get().Find<Dc>(hdc.value)) return HDC();
  return platform::gdi::AddDc({});
}

BOOL DeleteDC(HDC hdc) {
  const Dc* dc = ObjectTable::Get().Find<Dc>(hdc.value);
  if (!dc || dc->IsScreen()) return FALSE;
  platform::gdi::RemoveDc(hdc);
  return TRUE;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ hgdiobj) {
  using namespace platform::gdi;
  auto& table = ObjectTable::Get();
  Dc* dc = table.Find<Dc>(hdc.value);
  ObjectTable::Entry* e = table.Find(hgdiobj.value);
  if (!dc || !e) return HGDIOBJ();
  const WORD h = hgdiobj.value;
  return std::visit(
      [&](const auto& object) -> HGDIOBJ {
        using T = std::decay_t<decltype(object)>;
        if constexpr (std::is_same_v<T, Bitmap>) {
          if (dc->IsScreen()) return HGDIOBJ();
          if (dc->bitmap.value == h) return dc->bitmap;
          // A bitmap can be in one DC at a time; the stock bitmap is in every new one.
          if (!e->stock && e->selections > 0) return HGDIOBJ();
          return Reselect(dc->bitmap, h);
        } else if constexpr (std::is_same_v<T, Brush>) {
          return Reselect(dc->brush, h);
        } else if constexpr (std::is_same_v<T, Font>) {
          return Reselect(dc->font, h);
        } else {
          return HGDIOBJ();
        }
      },
      e->object);
}

COLORREF SetBkColor(HDC hdc, COLORREF c) {
  return platform::gdi::Exchange(hdc, &Dc::bkColour, c, platform::gdi::kNoColour);
}
COLORREF SetTextColor(HDC hdc, COLORREF c) {
  return platform::gdi::Exchange(hdc, &Dc::textColour, c, platform::gdi::kNoColour);
}

int SetBkMode(HDC hdc, int mode) {
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return platform::gdi::Exchange(hdc, &Dc::bkMode, mode, 0);
}

int SetStretchBltMode(HDC hdc, int mode) {
  if (mode < BLACKONWHITE || mode > COLORONCOLOR) return 0;
  return platform::gdi::Exchange(hdc, &Dc::stretchMode, mode, 0);
}

// Only MM_TEXT, one unit per pixel, is carried out; the other modes are kept and reported.
int SetMapMode(HDC hdc, int mode) {
  if (mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
  return platform::gdi::Exchange(hdc, &Dc::mapMode, mode, 0);
}
int GetMapMode(HDC hdc) { return platform::gdi::Read(hdc, &Dc::mapMode, 0); }

BOOL DPtoLP(HDC hdc, POINT* lppt, int cPoints) {
  return ObjectTable::Get().Find<Dc>(hdc.value) && (lppt || cPoints == 0) ? TRUE : FALSE;
}

int GetDeviceCaps(HDC hdc, int iCapability) {
  if (!ObjectTable::Get().Find<Dc>(hdc.value)) return 0;
  const auto& screen = platform::gdi::Screen::Get();
  switch (iCapability) {
    case HORZRES:
      return screen.Width();
    case VERTRES:
      return screen.Height();
    case BITSPIXEL:
      return 32;
    case PLANES:
      return 1;
    case NUMCOLORS:
      return -1;
    case LOGPIXELSX:
    case LOGPIXELSY:
      return 96;
    default:
      return 0;
  }
}
