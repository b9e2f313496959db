// The mouse cursor: which one is set, and how often it has been hidden and shown.
#pragma once

#include "windows.h"

namespace platform::user {

struct CursorState {
  HCURSOR current = HCURSOR(1);
  int showCount = 0;  // shows while 0 or more
};

}  // namespace platform::user
