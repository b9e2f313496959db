// The system menu: each window's copy of it (GetSystemMenu, EnableMenuItem) and the popup that
// opens below the system-menu box.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "windows.h"

namespace platform::user {

struct MenuItem {
  WPARAM command = 0;  // 0: a separator
  std::string text;    // & marks the mnemonic; a tab goes before the shortcut key's name
  UINT state = 0;      // MF_GRAYED, MF_DISABLED
  bool Choosable() const { return command != 0 && (state & (MF_GRAYED | MF_DISABLED)) == 0; }
};

// The windows' own copies of the system menu.
struct Menus {
  std::map<WORD, std::vector<MenuItem>> items;  // by menu handle
  WORD lastHandle = 0x4000;
};

// The items of the window's system menu: its own copy if it has one, else the standard one for
// its styles.
std::vector<MenuItem> SystemMenuItems(HWND hwnd);

// Whether a system command can be given through the system menu: a window without one gives
// every command, a window with one those whose items are there and not greyed.
bool SystemCommandEnabled(HWND hwnd, WPARAM command);

// The window is gone: so is its copy of the system menu.
void ForgetSystemMenu(HWND hwnd);

// Opens the window's system menu below its system-menu box and runs it in a modal loop of its
// own (the message-filter hook sees its messages with MSGF_MENU) until an item is chosen, which
// is posted to the window as WM_SYSCOMMAND, or the menu is closed. From the keyboard, the first
// item is selected at once; opened by a click on the box, a second click there that makes a
// double click with it gives SC_CLOSE, as in Windows 3.1.
void TrackSystemMenu(HWND hwnd, bool fromKeyboard);

void RegisterMenuClass();

}  // namespace platform::user
