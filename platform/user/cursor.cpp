// The mouse cursor: where it stands, and whether it shows.
#include <algorithm>

#include "display/display.h"
#include "user/user_state.h"
#include "windows.h"

using platform::display::Display;

namespace {

platform::user::CursorState& State() { return platform::user::UserState::Current().cursor; }

void Apply() {
  if (Display::Installed()) {
    Display::Get().ShowCursor(State().current && State().showCount >= 0);
  }
}

}  // namespace

void GetCursorPos(LPPOINT lppt) {
  int x = 0;
  int y = 0;
  if (Display::Installed()) Display::Get().GetCursorPos(x, y);
  lppt->x = static_cast<std::int16_t>(x);
  lppt->y = static_cast<std::int16_t>(y);
}

void SetCursorPos(int x, int y) {
  if (!Display::Installed()) return;
  Display& d = Display::Get();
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
