#include "user/input.h"

#include <algorithm>
#include <cstdlib>

#include "user/focus.h"
#include "user/message_queue.h"
#include "user/user_state.h"
#include "user/window.h"

namespace platform::user {
namespace {

constexpr DWORD kDoubleClickMs = 500;

ClickState& LastClick() { return UserState::Current().input.lastClick; }

// Input for a window that is disabled, or whose top-level window is, goes nowhere.
bool Accepts(HWND hwnd) {
  return hwnd &&
         WindowTable::Get().FindUp(hwnd, [](const Window& up) { return !up.Enabled(); }) == nullptr;
}

WPARAM MouseKeys(const display::KeyState& keys, WPARAM buttons) {
  WPARAM w = buttons;
  if (keys.shift) w |= MK_SHIFT;
  if (keys.control) w |= MK_CONTROL;
  return w;
}

WPARAM& ButtonsDown() { return UserState::Current().input.buttons; }

display::KeyState& Modifiers() { return UserState::Current().input.modifiers; }

void TrackModifier(WPARAM vk, bool down) {
  display::KeyState& keys = Modifiers();
  if (vk == VK_SHIFT) keys.shift = down;
  if (vk == VK_CONTROL) keys.control = down;
  if (vk == VK_MENU) keys.alt = down;
}

std::array<bool, 256>& KeysTaken() { return UserState::Current().input.keysTaken; }

constexpr WPARAM kShiftHeld = 1;
constexpr WPARAM kControlHeld = 2;
constexpr WPARAM kAltHeld = 4;

// What went up or down while the keyboard was elsewhere never came as a key: the state starts
// again from what the display says is held, for the keys delivered from now on at once, and for
// the key messages taken from the queue once those before are.
void KeysHeldNow(const display::KeyState& keys) {
  Modifiers() = keys;
  const WPARAM held =
      (keys.shift ? kShiftHeld : 0) | (keys.control ? kControlHeld : 0) | (keys.alt ? kAltHeld : 0);
  MessageQueue::Get().PostInput(MSG{HWND(), kKeysHeldMark, held, 0, MessageQueue::Get().Now(), {}});
}

void DeliverKey(const display::InputEvent& e, bool down) {
  const display::KeyState keys = Modifiers();
  TrackModifier(e.vk, down);
  bool alt = keys.alt || (down && e.vk == VK_MENU);
  UINT message;
  if (down) {
    message = (alt && !keys.control) || e.vk == VK_F10 ? WM_SYSKEYDOWN : WM_KEYDOWN;
  } else {
    message = (alt && !keys.control) || e.vk == VK_MENU || e.vk == VK_F10 ? WM_SYSKEYUP : WM_KEYUP;
  }
  WORD flags = down ? e.ch : 0;
  if (alt) flags |= 0x2000;
  if (e.repeat || !down) flags |= 0x4000;
  if (!down) flags |= 0x8000;
  MSG msg{HWND(),
          message,
          e.vk,
          MAKELONG(1, flags),
          MessageQueue::Get().Now(),
          {static_cast<std::int16_t>(e.x), static_cast<std::int16_t>(e.y)}};
  MessageQueue::Get().PostInput(msg);
}

// The cursor never leaves the screen: a pointer that the display has beyond it (on another
// monitor of the X screen, whose input comes to this program) is at its edge.
display::InputEvent OnScreen(display::InputEvent e) {
  e.x = std::clamp(e.x, 0, std::max(GetSystemMetrics(SM_CXSCREEN) - 1, 0));
  e.y = std::clamp(e.y, 0, std::max(GetSystemMetrics(SM_CYSCREEN) - 1, 0));
  return e;
}

void DeliverMouse(const display::InputEvent& beyond) {
  const display::InputEvent e = OnScreen(beyond);
  WindowTable& table = WindowTable::Get();
  HWND target = GetCapture();
  if (!target) target = table.WindowAt(e.x, e.y);
  if (!target || !Accepts(target)) return;

  static constexpr WPARAM kButtonBits[] = {MK_LBUTTON, MK_RBUTTON, MK_MBUTTON};
  static constexpr UINT kDown[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
  static constexpr UINT kUp[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
  static constexpr UINT kDouble[] = {WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK};
  int button = e.button >= 0 && e.button < 3 ? e.button : 0;
  DWORD now = MessageQueue::Get().Now();

  UINT message = WM_MOUSEMOVE;
  if (e.kind == display::InputEvent::Kind::ButtonDown) {
    ButtonsDown() |= kButtonBits[button];
    message = kDown[button];
    ClickState& last = LastClick();
    Window* w = table.Find(target);
    bool dbl = w != nullptr && w->cls && (w->cls->style & CS_DBLCLKS) != 0 && last.hwnd == target &&
               IsSecondClick(last, button, now, e.x, e.y);
    if (dbl) {
      message = kDouble[button];
      last = ClickState{};
    } else {
      last = ClickState{target, button, now, e.x, e.y};
    }
    // A click captured by a window (a pressed button, an open menu) activates nothing.
    HWND top = TopLevelOf(target);
    if (!GetCapture() && top != GetActiveWindow()) Activate(top);
  } else if (e.kind == display::InputEvent::Kind::ButtonUp) {
    ButtonsDown() &= static_cast<WPARAM>(~kButtonBits[button]);
    message = kUp[button];
  }

  LRESULT hit = HTCLIENT;
  if (!GetCapture()) hit = SendMessage(target, WM_NCHITTEST, 0, MAKELONG(e.x, e.y));
  if (table.Find(target) == nullptr) return;
  SendMessage(target, WM_SETCURSOR, target.value, MAKELONG(static_cast<WORD>(hit), message));
  if (table.Find(target) == nullptr) return;

  POINT screen{static_cast<std::int16_t>(e.x), static_cast<std::int16_t>(e.y)};
  MSG msg{target, message, MouseKeys(Modifiers(), ButtonsDown()), 0, now, screen};
  if (hit == HTCLIENT) {
    POINT client = screen;
    ScreenToClient(target, &client);
    msg.lParam = MAKELONG(static_cast<WORD>(client.x), static_cast<WORD>(client.y));
  } else {
    // Outside the client area the non-client messages carry the hit-test code and the
    // screen position.
    msg.message = message - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
    msg.wParam = static_cast<WPARAM>(hit);
    msg.lParam = MAKELONG(static_cast<WORD>(e.x), static_cast<WORD>(e.y));
  }
  MessageQueue::Get().PostInput(msg);
}

}  // namespace

bool IsSecondClick(const ClickState& first, int button, DWORD time, int x, int y) {
  return first.button == button && time - first.time <= kDoubleClickMs &&
         std::abs(x - first.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
         std::abs(y - first.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
}

const ClickState& LatestClick() { return LastClick(); }

void DeliverInput(const display::InputEvent& e) {
  using Kind = display::InputEvent::Kind;
  switch (e.kind) {
    case Kind::KeyDown:
      DeliverKey(e, true);
      break;
    case Kind::KeyUp:
      DeliverKey(e, false);
      break;
    case Kind::MouseMove:
    case Kind::ButtonDown:
    case Kind::ButtonUp:
      DeliverMouse(e);
      break;
    case Kind::FocusIn:
      FocusGiven(HWND(static_cast<WORD>(e.window)));
      break;
    case Kind::FocusOut:
      ApplicationFocus(false);
      break;
    case Kind::KeysHeld:
      KeysHeldNow(e.keys);
      break;
    case Kind::Moved:
      MovedOnDisplay(HWND(static_cast<WORD>(e.window)), e.x, e.y);
      break;
    case Kind::Close: {
      // The window manager's close is the Close command of the window's system menu; a window
      // that takes no input (the owner of a modal dialog) ignores it.
      const HWND hwnd(static_cast<WORD>(e.window));
      Window* w = WindowTable::Get().Find(hwnd);
      if (w != nullptr && !w->Child() && Accepts(hwnd))
        PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
    }
  }
}

void CursorWindowChanged() {
  if (GetCapture()) return;
  int x = 0;
  int y = 0;
  UserState::Current().display.GetCursorPos(x, y);
  HWND target = WindowTable::Get().WindowAt(x, y);
  if (!target) return;
  LRESULT hit = SendMessage(target, WM_NCHITTEST, 0, MAKELONG(x, y));
  if (WindowTable::Get().Find(target) == nullptr) return;
  SendMessage(target, WM_SETCURSOR, target.value, MAKELONG(static_cast<WORD>(hit), WM_MOUSEMOVE));
}

BYTE CharOfKeyMessage(LPARAM lParam) { return static_cast<BYTE>((lParam >> 16) & 0xFF); }

HWND KeyboardTarget() {
  HWND target = GetFocus();
  if (!target) target = GetActiveWindow();
  return Accepts(target) ? target : HWND();
}

void NoteKeyTaken(const MSG& msg) {
  if (msg.message == kKeysHeldMark) {
    KeysTaken().fill(false);
    KeysTaken()[VK_SHIFT] = (msg.wParam & kShiftHeld) != 0;
    KeysTaken()[VK_CONTROL] = (msg.wParam & kControlHeld) != 0;
    KeysTaken()[VK_MENU] = (msg.wParam & kAltHeld) != 0;
  }
  if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN)
    KeysTaken()[msg.wParam & 0xFF] = true;
  if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP) KeysTaken()[msg.wParam & 0xFF] = false;
}

bool KeyHeld(WPARAM vk) { return KeysTaken()[vk & 0xFF]; }

}  // namespace platform::user
