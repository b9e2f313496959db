// The mouse cursor: where it stands, and whether it shows.
#include <algorithm>

#include "user/user_state.h"
#include "windows.h"

namespace {

platform::user::CursorState& State() { return platform::user::UserState::Current().cursor; }
platform::display::Display& TheDisplay() { return platform::user::UserState::Current().display; }

void Apply() { TheDisplay().ShowCursor(State().current && State().showCount >= 0); }

}  // namespace

void GetCursorPos(LPPOINT lppt) {
  int x = 0;
  int y = 0;
  TheDisplay().GetCursorPos(x, y);
  lppt->x = static_cast<std::int16_t>(x);
  lppt->y = static_cast<std::int16_t>(y);
}

void SetCursorPos(int x, int y) {
  platform::display::Display& d = TheDisplay();
  d.SetCursorPos(std::clamp(x, 0, d.Width() - 1), std::clamp(y, 0, d.Height() - 1));
}

HCURSOR SetCursor(HCURSOR hcur) {
  HCURSOR old = State().current;
  State().current = hcur;
  Apply();
  return old;
}

// There is one cursor, the arrow; every cursor handle stands for it.
HCURSOR LoadCursor(HINSTANCE, LPCSTR) { return HCURSOR(1); }

int ShowCursor(BOOL fShow) {
  State().showCount += fShow ? 1 : -1;
  Apply();
  return State().showCount;
}
