// System metrics and colours of a VGA screen with Windows 3.1's default colour scheme.
#include "user/user_state.h"
#include "windows.h"

int GetSystemMetrics(int nIndex) {
  const platform::display::Display& display = platform::user::UserState::Current().display;
  const int cx = display.Width();
  const int cy = display.Height();
  switch (nIndex) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
      return cx;
    case SM_CYSCREEN:
      return cy;
    case SM_CYFULLSCREEN:
      return cy - 20;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
      return 17;
    case SM_CYCAPTION:
      return 20;
    case SM_CXBORDER:
    case SM_CYBORDER:
      return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
      return 4;
    case SM_CXFRAME:
    case SM_CYFRAME:
      return 3;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
      return 32;
    case SM_CYMENU:
    case SM_CXSIZE:
    case SM_CYSIZE:
      return 18;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
      return 4;
    case SM_MOUSEPRESENT:
      return 1;
    case SM_PENWINDOWS:
      return 0;
  }
  return 0;
}

COLORREF GetSysColor(int nIndex) {
  static constexpr COLORREF kColours[] = {
      RGB(192, 192, 192),  // scroll bar
      RGB(192, 192, 192),  // desktop
      RGB(0, 0, 128),      // active caption
      RGB(255, 255, 255),  // inactive caption
      RGB(255, 255, 255),  // menu
      RGB(255, 255, 255),  // window
      RGB(0, 0, 0),        // window frame
      RGB(0, 0, 0),        // menu text
      RGB(0, 0, 0),        // window text
      RGB(255, 255, 255),  // caption text
      RGB(192, 192, 192),  // active border
      RGB(192, 192, 192),  // inactive border
      RGB(255, 255, 232),  // application workspace
      RGB(0, 0, 128),      // highlight
      RGB(255, 255, 255),  // highlighted text
      RGB(192, 192, 192),  // button face
      RGB(128, 128, 128),  // button shadow
      RGB(128, 128, 128),  // grey text
      RGB(0, 0, 0),        // button text
      RGB(0, 0, 0),        // inactive caption text
      RGB(255, 255, 255),  // button highlight
  };
  if (nIndex < 0 || nIndex >= static_cast<int>(std::size(kColours))) return 0;
  return kColours[nIndex];
}
