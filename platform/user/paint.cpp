// Invalid areas, WM_PAINT and the device contexts that draw into windows.
#include <optional>

#include "gdi/screen_dc.h"
#include "user/window.h"

namespace platform::user {
namespace {

// A DC that draws into a window's client area, or into the whole window, where it shows.
HDC WindowDC(HWND hwnd, bool client, const Region* limit) {
  // A null window gives a DC for the whole screen, whose limit is not consulted.
  if (!hwnd) {
    return gdi::CreateScreenDC([] {
      gdi::Screen& s = gdi::Screen::Get();
      return gdi::DcGeometry{0, 0, Region(Rect{0, 0, s.Width(), s.Height()})};
    });
  }
  std::optional<Region> fixedLimit;
  if (limit != nullptr) fixedLimit = *limit;
  // The callback holds the handle and looks the window up at each call, so a window that is gone
  // gives an empty geometry instead of a dangling pointer. The limit is copied because BeginPaint
  // passes the address of a local that ends before the DC does.
  return gdi::CreateScreenDC([hwnd, client, fixedLimit] {
    WindowTable& table = WindowTable::Get();
    Window* w = table.Find(hwnd);
    if (w == nullptr) return gdi::DcGeometry{};
    Rect origin = client ? table.ClientRect(*w) : w->rect;
    Region clip = table.VisibleRegion(*w, client);
    if (fixedLimit) clip = clip.Intersect(*fixedLimit);
    return gdi::DcGeometry{origin.left, origin.top, clip};
  });
}

RECT ToRECT(const Rect& r) {
  RECT out;
  SetRect(&out, r.left, r.top, r.right, r.bottom);
  return out;
}

}  // namespace

HDC WindowFrameDC(HWND hwnd) { return WindowDC(hwnd, false, nullptr); }

}  // namespace platform::user

using namespace platform;
using namespace platform::user;

void InvalidateRect(HWND hwnd, const RECT* lprc, BOOL fErase) {
  WindowTable& table = WindowTable::Get();
  if (!hwnd) {
    for (HWND h : table.TopLevels()) InvalidateRect(h, nullptr, fErase);
    return;
  }
  Window* w = table.Find(hwnd);
  if (w == nullptr) return;
  Rect client = table.ClientRect(*w);
  // Areas are kept in screen coordinates while lprc is in client ones: with the client area at
  // (100, 50), the corner (10, 10) becomes (110, 60).
  Rect area = lprc == nullptr ? client
                              : Rect{lprc->left, lprc->top, lprc->right, lprc->bottom}.Offset(
                                    client.left, client.top);
  Region visible = table.VisibleRegion(*w, true).Intersect(area);
  for (const Rect& r : visible.Rects()) w->update = w->update.Unite(r);
  // A call without fErase leaves an earlier erase request standing until BeginPaint takes it.
  if (fErase && !visible.Empty()) w->erase = true;
  // Children share the parent's pixels no more: they are invalidated on their own.
  for (HWND c : w->children) {
    Window* child = table.Find(c);
    if (child == nullptr || !child->Visible()) continue;
    Rect ci = child->rect.Intersect(area);
    if (ci.Empty()) continue;
    Rect cc = table.ClientRect(*child);
    // A part on the child's frame can give negative coordinates here. The recursive call cuts them
    // off against the child's visible client area, and frameDirty below records the frame.
    RECT local = ToRECT(ci.Offset(-cc.left, -cc.top));
    InvalidateRect(c, &local, fErase);
    if (ci.Intersect(cc) != ci) child->frameDirty = true;
  }
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* lpps) {
  WindowTable& table = WindowTable::Get();
  Window* w = table.Find(hwnd);
  *lpps = PAINTSTRUCT{};
  if (w == nullptr) return HDC();
  Region update = w->update;
  bool erase = w->erase;
  // The update region is emptied before WM_ERASEBKGND is sent, so that whatever the handler
  // invalidates is kept for the next painting instead of being wiped out.
  w->update = Region();
  w->erase = false;
  Rect client = table.ClientRect(*w);
  HDC hdc = WindowDC(hwnd, true, &update);
  lpps->hdc = hdc;
  lpps->rcPaint = ToRECT(update.Bounds().Offset(-client.left, -client.top));
  lpps->fErase = TRUE;
  if (erase && SendMessage(hwnd, WM_ERASEBKGND, static_cast<WPARAM>(hdc), 0) != 0)
    lpps->fErase = FALSE;
  return hdc;
}

void EndPaint(HWND, const PAINTSTRUCT* lpps) { gdi::DeleteScreenDC(lpps->hdc); }

void UpdateWindow(HWND hwnd) {
  Window* w = WindowTable::Get().Find(hwnd);
  if (w != nullptr && !w->update.Empty()) SendMessage(hwnd, WM_PAINT, 0, 0);
}

HDC GetDC(HWND hwnd) {
  // An unknown handle gives a null DC, while a null handle goes on and gets the screen.
  if (hwnd && WindowTable::Get().Find(hwnd) == nullptr) return HDC();
  return WindowDC(hwnd, true, nullptr);
}

int ReleaseDC(HWND, HDC hdc) {
  gdi::DeleteScreenDC(hdc);
  return 1;
}
