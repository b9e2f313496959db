// Icons: the program's own from its resources and the system's, drawn through their mask.
#include "user/icons.h"

#include <map>
#include <string>
#include <vector>

#include "gdi/screen_dc.h"
#include "kernel/resources.h"
#include "user/system_icons.h"
#include "user/user_state.h"
#include "windows.h"

namespace {

using platform::user::IconImage;
using platform::user::kIconSize;

using platform::user::Icon;

std::map<WORD, Icon>& Icons() { return platform::user::UserState::Current().icons.icons; }

std::map<std::string, HICON>& Loaded() { return platform::user::UserState::Current().icons.byName; }

// IS_INTRESOURCE has to come first, since a number passed as a name is no address to read a string
// from. The number 32 gives "#32", and "Main" and "MAIN" give the same key; only ASCII letters are
// folded.
std::string KeyOf(LPCSTR name) {
  if (IS_INTRESOURCE(name))
    return std::string("#").append(std::to_string(reinterpret_cast<std::uintptr_t>(name)));
  std::string key(name);
  for (char& c : key) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return key;
}

HICON Keep(const std::string& key, Icon icon) {
  // Handles count up from 0x100, so the third icon gets 0x102. They stay unique because FreeIcons
  // empties the map whole; erasing a single icon would let a handle still in use be given out
  // again.
  HICON handle(static_cast<WORD>(0x100 + Icons().size()));
  Icons()[handle.value] = icon;
  Loaded()[key] = handle;
  return handle;
}

// The mask (white where the icon lets the screen show) ANDed in, the colours XORed over it.
void DrawThroughMask(HDC hdc, int x, int y, const platform::gdi::IconBitmaps& bitmaps) {
  BITMAP bm{};
  GetObject(bitmaps.colour, sizeof(bm), &bm);
  HDC mem = CreateCompatibleDC(hdc);
  HGDIOBJ old = SelectObject(mem, bitmaps.mask);
  // A one-bit source takes the text colour of the target DC for its 0 bits and the background
  // colour for its 1 bits. Black and white make the AND clear the icon's shape and keep the screen
  // around it.
  COLORREF oldText = SetTextColor(hdc, RGB(0, 0, 0));
  COLORREF oldBack = SetBkColor(hdc, RGB(255, 255, 255));
  BitBlt(hdc, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCAND);
  SetTextColor(hdc, oldText);
  SetBkColor(hdc, oldBack);
  SelectObject(mem, bitmaps.colour);
  BitBlt(hdc, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCINVERT);
  // Puts the first bitmap back so that neither of the icon's is still selected when DrawIcon
  // deletes them.
  SelectObject(mem, old);
  DeleteDC(mem);
}

// The caller owns both bitmaps and must delete them.
platform::gdi::IconBitmaps BitmapsOf(const IconImage& image) {
  constexpr int kMaskRowBytes = kIconSize / 8;
  std::vector<std::uint8_t> colour(kIconSize * kIconSize * 4);
  std::vector<std::uint8_t> mask(kIconSize * kMaskRowBytes);
  for (int i = 0; i < kIconSize * kIconSize; ++i) {
    // A see-through pixel must be 0, or the XOR would change the screen the mask has kept.
    std::uint32_t c = image.opaque[i] ? image.colour[i] : 0;
    colour[4 * i] = static_cast<std::uint8_t>(c);
    colour[4 * i + 1] = static_cast<std::uint8_t>(c >> 8);
    colour[4 * i + 2] = static_cast<std::uint8_t>(c >> 16);
    // The leftmost pixel is the highest bit: i = 10 sets 0x20 in byte 1.
    if (!image.opaque[i]) mask[i / 8] |= static_cast<std::uint8_t>(0x80 >> (i % 8));
  }
  return {CreateBitmap(kIconSize, kIconSize, 1, 32, colour.data()),
          CreateBitmap(kIconSize, kIconSize, 1, 1, mask.data())};
}

}  // namespace

// An icon is loaded once and shared by everyone who asks for it, like a resource. Without an
// instance, the icon asked for is one of the system's.
HICON LoadIcon(HINSTANCE hinst, LPCSTR pszIcon) {
  if (pszIcon == nullptr) return HICON();
  // The lower-case prefix can't match a program's icon name, whose letters KeyOf has raised.
  std::string key = (hinst ? "" : "system ") + KeyOf(pszIcon);
  if (auto it = Loaded().find(key); it != Loaded().end()) return it->second;
  if (!hinst) {
    const IconImage* image = platform::user::SystemIconImage(pszIcon);
    return image != nullptr ? Keep(key, Icon{.image = image}) : HICON();
  }
  auto image = platform::kernel::FindIconImage(pszIcon);
  if (image.empty()) return HICON();
  platform::gdi::IconBitmaps bitmaps = platform::gdi::CreateIconBitmaps(image);
  if (!bitmaps.colour || !bitmaps.mask) return HICON();
  return Keep(key, Icon{bitmaps});
}

namespace platform::user {

void FreeIcons() {
  for (auto& [handle, icon] : Icons()) {
    // A system icon holds no bitmaps to delete.
    if (icon.image != nullptr) continue;
    DeleteObject(icon.bitmaps.colour);
    DeleteObject(icon.bitmaps.mask);
  }
  Icons().clear();
  // Names must go along with the icons, or LoadIcon would return handles that DrawIcon no longer
  // finds.
  Loaded().clear();
}

}  // namespace platform::user

BOOL DrawIcon(HDC hdc, int x, int y, HICON hicon) {
  auto it = Icons().find(hicon.value);
  if (it == Icons().end()) return FALSE;
  if (it->second.image == nullptr) {
    DrawThroughMask(hdc, x, y, it->second.bitmaps);
    return TRUE;
  }
  platform::gdi::IconBitmaps bitmaps = BitmapsOf(*it->second.image);
  if (bitmaps.colour && bitmaps.mask) DrawThroughMask(hdc, x, y, bitmaps);
  DeleteObject(bitmaps.colour);
  DeleteObject(bitmaps.mask);
  return TRUE;
}
