/*
 * Adds window classes to the current program's table; names are unique without regard to case, and
 * registering one a second time fails with 0.
 */
#include "user/window.h"

using namespace platform::user;

ATOM RegisterClass(const WNDCLASS* lpwc) {
  if (lpwc == nullptr || lpwc->lpszClassName == nullptr || lpwc->lpfnWndProc == nullptr) return 0;
  auto& classes = WindowTable::Get().Classes();
  for (const auto& cls : classes) {
    if (lstrcmpi(cls->name.c_str(), lpwc->lpszClassName) == 0) return 0;
  }
  auto cls = std::make_shared<WindowClass>();
  cls->name = lpwc->lpszClassName;
  cls->style = lpwc->style;
  cls->proc = lpwc->lpfnWndProc;
  cls->instance = lpwc->hInstance;
  cls->icon = lpwc->hIcon;
  cls->cursor = lpwc->hCursor;
  cls->background = lpwc->hbrBackground;
  cls->windowExtra = lpwc->cbWndExtra;
  classes.push_back(cls);
  // The class is already in the list here, so the first one gets 0xC001.
  return static_cast<ATOM>(0xC000 + classes.size());
}
