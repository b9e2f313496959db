// Icons that the program loaded from its resources.
#pragma once

#include <map>
#include <string>

#include "gdi/screen_dc.h"
#include "user/system_icons.h"
#include "windows.h"

namespace platform::user {

// A program's icon has bitmaps of its own; a system icon is an image of the system's, whose
// bitmaps are made for each drawing, since they are not the program's objects.
struct Icon {
  gdi::IconBitmaps bitmaps{};
  const IconImage* image = nullptr;
};

struct LoadedIcons {
  std::map<WORD, Icon> icons;           // by handle
  std::map<std::string, HICON> byName;  // upper case, or "#" and the number
};

// Lets go of the loaded icons, as Windows does when a program ends.
void FreeIcons();

}  // namespace platform::user
