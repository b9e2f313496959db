/*
 * Parses the display's resource string into a temporary database, looks up one entry and copies
 * its text before the database, which owns it, is destroyed.
 */
#include "display/x11/settings_dpi.h"

#include <X11/Xresource.h>

namespace platform::display::x11 {

std::string XftDpi(::Display* display) {
  const char* resources = XResourceManagerString(display);
  if (resources == nullptr) return {};
  XrmInitialize();
  XrmDatabase database = XrmGetStringDatabase(resources);
  if (database == nullptr) return {};
  char* type = nullptr;
  XrmValue value{};
  std::string dpi;
  if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr != nullptr) {
    // A terminating NUL counted in the size is dropped: "96" with size 3 gives two characters.
    dpi.assign(value.addr,
               value.size > 0 && value.addr[value.size - 1] == '\0' ? value.size - 1 : value.size);
  }
  XrmDestroyDatabase(database);
  return dpi;
}

}  // namespace platform::display::x11
