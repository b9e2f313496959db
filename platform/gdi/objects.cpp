// The calls that take any kind of GDI object.
#include <algorithm>
#include <cstring>

#include "gdi/object_table.h"

namespace platform::gdi {
namespace {

// Without a buffer, returns the size the caller needs to provide. A short buffer gets only the
// leading bytes, and a negative size copies nothing and returns 0.
template <class T>
int CopyOut(const T& value, int cbBuffer, void* lpvObject) {
  if (!lpvObject) return sizeof(T);
  const int n = std::clamp(cbBuffer, 0, static_cast<int>(sizeof(T)));
  std::memcpy(lpvObject, &value, n);
  return n;
}

}  // namespace
}  // namespace platform::gdi

using platform::gdi::ObjectTable;

HGDIOBJ GetStockObject(int fnObject) { return HGDIOBJ(ObjectTable::Get().Stock(fnObject)); }

// Refuses free handles, stock objects and DCs, and also an object still selected somewhere, which
// must be deselected first.
BOOL DeleteObject(HGDIOBJ hgdiobj) {
  auto& table = ObjectTable::Get();
  const ObjectTable::Entry* e = table.Find(hgdiobj.value);
  if (!e || e->stock || e->selections > 0 || std::holds_alternative<platform::gdi::Dc>(e->object)) {
    return FALSE;
  }
  table.Remove(hgdiobj.value);
  return TRUE;
}

int GetObject(HGDIOBJ hgdiobj, int cbBuffer, void* lpvObject) {
  using namespace platform::gdi;
  ObjectTable::Entry* e = ObjectTable::Get().Find(hgdiobj.value);
  if (!e) return 0;
  if (const auto* b = std::get_if<Bitmap>(&e->object)) {
    // A colour bitmap is described as one plane of 32 bits a pixel. bmBits stays null, so the
    // caller learns the format but gets no pointer to the pixels.
    const BITMAP bm{.bmType = 0,
                    .bmWidth = static_cast<std::int16_t>(b->Width()),
                    .bmHeight = static_cast<std::int16_t>(b->Height()),
                    .bmWidthBytes = static_cast<std::int16_t>(b->WidthBytes()),
                    .bmPlanes = 1,
                    .bmBitsPixel = static_cast<BYTE>(b->Mono() ? 1 : 32),
                    .bmBits = nullptr};
    return CopyOut(bm, cbBuffer, lpvObject);
  }
  if (const auto* br = std::get_if<Brush>(&e->object)) {
    return CopyOut(LOGBRUSH{br->style, br->colour, 0}, cbBuffer, lpvObject);
  }
  // Returns the font as it was asked for, not the size or family of the embedded face that serves
  // it.
  if (const auto* f = std::get_if<Font>(&e->object)) {
    return CopyOut(f->logFont, cbBuffer, lpvObject);
  }
  // What remains is a DC, which has no structure to copy out.
  return 0;
}
