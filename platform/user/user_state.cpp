/*
 * Holds the pointer to the running program's state, which the window table is reached through, and
 * takes down that program's windows at its end.
 */
#include "user/user_state.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace platform::user {
namespace {
UserState* current = nullptr;
}  // namespace

UserState& UserState::Current() {
  if (current == nullptr) {
    std::fputs("quarbel: the window manager was asked for its state with no program running\n",
               stderr);
    std::abort();
  }
  return *current;
}

UserState* UserState::MakeCurrent(UserState* state) { return std::exchange(current, state); }

void EndWindows() {
  WindowTable& table = WindowTable::Get();
  while (!table.TopLevels().empty()) {
    const HWND hwnd = table.TopLevels().back();
    DestroyWindow(hwnd);
    // DestroyWindow returns early for a window already being destroyed; Remove still takes it off
    // the list, so the loop ends.
    table.Remove(hwnd);
  }
  FreeIcons();
}

}  // namespace platform::user
