// Icons: the program's own from its resources, drawn through their mask.
#include <map>
#include <string>

#include "gdi/screen_dc.h"
#include "kernel/resources.h"
#include "user/icons.h"
#include "windows.h"

namespace {

struct Icon {
  platform::gdi::IconBitmaps bitmaps;
};

std::map<WORD, Icon>& Icons() {
  static std::map<WORD, Icon> icons;
  return icons;
}

std::map<std::string, HICON>& Loaded() {
  static std::map<std::string, HICON> loaded;
  return loaded;
}

std::string KeyOf(LPCSTR name) {
  if (IS_INTRESOURCE(name)) return "#" + std::to_string(reinterpret_cast<std::uintptr_t>(name));
  std::string key(name);
  for (char& c : key) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return key;
}

}  // namespace

// An icon is loaded once and shared by everyone who asks for it, like a resource.
HICON LoadIcon(HINSTANCE hinst, LPCSTR pszIcon) {
  if (!hinst || pszIcon == nullptr) return HICON();
  std::string key = KeyOf(pszIcon);
  if (auto it = Loaded().find(key); it != Loaded().end()) return it->second;
  auto image = platform::kernel::FindIconImage(pszIcon);
  if (image.empty()) return HICON();
  platform::gdi::IconBitmaps bitmaps = platform::gdi::CreateIconBitmaps(image);
  if (!bitmaps.colour || !bitmaps.mask) return HICON();
  HICON icon(static_cast<WORD>(0x100 + Icons().size()));
  Icons()[icon.value] = Icon{bitmaps};
  Loaded()[key] = icon;
  return icon;
}

namespace platform::user {

void FreeIcons() {
  for (auto& [handle, icon] : Icons()) {
    DeleteObject(icon.bitmaps.colour);
    DeleteObject(icon.bitmaps.mask);
  }
  Icons().clear();
  Loaded().clear();
}

}  // namespace platform::user

BOOL DrawIcon(HDC hdc, int x, int y, HICON hicon) {
  auto it = Icons().find(hicon.value);
  if (it == Icons().end()) return FALSE;
  BITMAP bm{};
  GetObject(it->second.bitmaps.colour, sizeof(bm), &bm);
  HDC mem = CreateCompatibleDC(hdc);
  HGDIOBJ old = SelectObject(mem, it->second.bitmaps.mask);
  COLORREF oldText = SetTextColor(hdc, RGB(0, 0, 0));
  COLORREF oldBack = SetBkColor(hdc, RGB(255, 255, 255));
  BitBlt(hdc, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCAND);
  SetTextColor(hdc, oldText);
  SetBkColor(hdc, oldBack);
  SelectObject(mem, it->second.bitmaps.colour);
  BitBlt(hdc, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCINVERT);
  SelectObject(mem, old);
  DeleteDC(mem);
  return TRUE;
}
