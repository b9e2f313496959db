// Icons that the program loaded from its resources.
#pragma once

namespace platform::user {

// Lets go of the loaded icons, as Windows does when a program ends.
void FreeIcons();

}  // namespace platform::user
