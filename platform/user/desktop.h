// The desktop: what the screen showed before the program's first window, drawn again wherever
// no window covers it any more.
#pragma once

#include "base/region.h"

namespace platform::user {

// Keeps the screen as it stands now as the desktop picture.
void KeepDesktop();
void RestoreDesktop(const Region& area);

}  // namespace platform::user
