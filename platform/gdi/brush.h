// Brushes: a style and a colour.
#pragma once

#include "windows.h"

namespace platform::gdi {

struct Brush {
  UINT style = BS_SOLID;
  COLORREF colour = 0;
};

}  // namespace platform::gdi
