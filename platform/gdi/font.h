// A logical font: what the program asked for and the embedded face that serves it.
#pragma once

#include "windows.h"

namespace platform::gdi {

struct Font {
  LOGFONT logFont{};
  int face = 0;  // index into EmbeddedFaces()
};

}  // namespace platform::gdi
