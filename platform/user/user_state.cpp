#include "user/user_state.h"

#include <stdexcept>
#include <utility>

namespace platform::user {
namespace {
UserState* current = nullptr;
}  // namespace

UserState& UserState::Current() {
  if (current == nullptr) throw std::logic_error("no program is running");
  return *current;
}

UserState* UserState::MakeCurrent(UserState* state) { return std::exchange(current, state); }

void EndWindows() {
  WindowTable& table = WindowTable::Get();
  while (!table.TopLevels().empty()) {
    const HWND hwnd = table.TopLevels().back();
    DestroyWindow(hwnd);
    table.Remove(hwnd);
  }
  FreeIcons();
}

}  // namespace platform::user
