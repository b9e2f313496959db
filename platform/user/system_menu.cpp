// Each window's copy of the system menu. The texts are German, like the saver's dialogs.
#include "user/system_menu.h"

#include <map>

#include "user/user_state.h"
#include "user/window.h"

namespace platform::user {
namespace {

Menus& State() { return UserState::Current().menus; }

// The standard system menu as Windows 3.1 shows it for a window of these styles. A window with
// a modal dialog frame that can neither be sized nor made an icon or full-screen can only be
// moved and closed: its menu has just those two items.
std::vector<MenuItem> StandardMenu(DWORD style, DWORD exStyle) {
  const MenuItem move{SC_MOVE, "&Verschieben", MF_ENABLED};
  const MenuItem separator{0, "", 0};
  const MenuItem close{SC_CLOSE,
                       "&Schlie\xDF"
                       "en\tAlt+F4",
                       MF_ENABLED};
  const bool modalFrame = (exStyle & WS_EX_DLGMODALFRAME) != 0;
  if (modalFrame && (style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) == 0) {
    return {move, separator, close};
  }
  auto grey = [](bool enabled) -> UINT { return enabled ? MF_ENABLED : MF_GRAYED; };
  return {
      {SC_RESTORE, "&Wiederherstellen", MF_GRAYED},
      move,
      {SC_SIZE,
       "&Gr\xF6\xDF"
       "e \xE4ndern",
       grey((style & WS_THICKFRAME) != 0)},
      {SC_MINIMIZE, "Sy&mbol", grey((style & WS_MINIMIZEBOX) != 0)},
      {SC_MAXIMIZE, "Voll&bild", grey((style & WS_MAXIMIZEBOX) != 0)},
      separator,
      close,
  };
}

std::vector<MenuItem> StandardMenuOf(HWND hwnd) {
  return StandardMenu(static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)),
                      static_cast<DWORD>(GetWindowLong(hwnd, GWL_EXSTYLE)));
}

bool HasSystemMenu(HWND hwnd) { return (GetWindowLong(hwnd, GWL_STYLE) & WS_SYSMENU) != 0; }

std::vector<MenuItem>* ItemsOf(HMENU menu) {
  auto it = State().items.find(menu.value);
  return it == State().items.end() ? nullptr : &it->second;
}

}  // namespace

std::vector<MenuItem> SystemMenuItems(HWND hwnd) {
  if (Window* w = WindowTable::Get().Find(hwnd); w != nullptr && w->systemMenu) {
    return State().items[w->systemMenu.value];
  }
  return StandardMenuOf(hwnd);
}

bool SystemCommandEnabled(HWND hwnd, WPARAM command) {
  if (!HasSystemMenu(hwnd)) return true;
  for (const MenuItem& item : SystemMenuItems(hwnd)) {
    if (item.command == command) return item.Choosable();
  }
  return false;
}

void ForgetSystemMenu(HWND hwnd) {
  Window* w = WindowTable::Get().Find(hwnd);
  if (w == nullptr || !w->systemMenu) return;
  State().items.erase(w->systemMenu.value);
  w->systemMenu = HMENU();
}

}  // namespace platform::user

using namespace platform::user;

// FALSE: the window's own copy, made from the standard menu at the first call. TRUE: the copy
// is dropped and the standard menu is the window's again; the result is then 0.
HMENU GetSystemMenu(HWND hwnd, BOOL fRevert) {
  Window* w = WindowTable::Get().Find(hwnd);
  if (w == nullptr) return HMENU();
  if (fRevert) {
    ForgetSystemMenu(hwnd);
    return HMENU();
  }
  if (!HasSystemMenu(hwnd)) return HMENU();
  if (w->systemMenu) return w->systemMenu;
  Menus& menus = State();
  WORD handle = ++menus.lastHandle;
  menus.items[handle] = StandardMenuOf(hwnd);
  w->systemMenu = HMENU(handle);
  return w->systemMenu;
}

// Returns the item's previous state (MF_ENABLED, MF_GRAYED, MF_DISABLED), or -1 when the menu
// has no such item.
BOOL EnableMenuItem(HMENU hmenu, UINT idEnableItem, UINT uEnable) {
  std::vector<MenuItem>* items = ItemsOf(hmenu);
  if (items == nullptr) return -1;
  MenuItem* item = nullptr;
  if ((uEnable & MF_BYPOSITION) != 0) {
    if (idEnableItem < items->size()) item = &(*items)[idEnableItem];
  } else {
    for (MenuItem& candidate : *items) {
      if (candidate.command != 0 && candidate.command == idEnableItem) item = &candidate;
    }
  }
  if (item == nullptr) return -1;
  BOOL previous = static_cast<BOOL>(item->state & (MF_GRAYED | MF_DISABLED));
  item->state = uEnable & (MF_GRAYED | MF_DISABLED);
  return previous;
}
