/*
 * Moves activation, keyboard focus and mouse capture between windows, keeping all three in the
 * FocusState of the current UserState and sending the messages that go with each change. Activate
 * makes the switch between top-level windows; SetFocus, FocusGiven and WindowGoing go through it
 * when another window must become active. A message handler may destroy windows or change this
 * state, so windows are looked up again by handle after a send.
 */
#include "user/focus.h"

#include "display/display.h"
#include "user/user_state.h"
#include "user/window.h"

namespace platform::user {
namespace {

FocusState& State() { return UserState::Current().focus; }

// Follows the owner chain upward, so a dialog owned by another dialog of `owner` counts too; the
// window itself does not.
bool OwnedBy(const Window& w, HWND owner) {
  const WindowTable& table = WindowTable::Get();
  for (const Window* up = table.Find(w.owner); up != nullptr; up = table.Find(up->owner)) {
    if (up->hwnd == owner) return true;
  }
  return false;
}

// The window that activating `hwnd` from outside activates: its top-level window, or while
// that one takes no input, the topmost window that it owns and that does; 0 when there is none.
HWND TakerOfActivation(HWND hwnd) {
  const WindowTable& table = WindowTable::Get();
  const HWND top = TopLevelOf(hwnd);
  const Window* w = table.Find(top);
  if (w == nullptr || !w->Visible() || w->destroying) return HWND();
  if (w->Enabled()) return top;
  const auto& tops = table.TopLevels();
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
    const Window* o = table.Find(*it);
    if (o != nullptr && o->Visible() && o->Enabled() && !o->destroying && OwnedBy(*o, top)) {
      return *it;
    }
  }
  return HWND();
}

}  // namespace

bool Activate(HWND hwnd) {
  FocusState& s = State();
  WindowTable& table = WindowTable::Get();
  hwnd = TopLevelOf(hwnd);
  if (hwnd == s.active) return true;
  HWND old = s.active;
  if (old) {
    // An answer of 0 refuses the switch and leaves everything as it was, unless the old window was
    // destroyed while handling the message: then nothing is left to refuse.
    if (SendMessage(old, WM_NCACTIVATE, FALSE, 0) == 0 && table.Find(old) != nullptr) return false;
    SendMessage(old, WM_ACTIVATE, WA_INACTIVE, MAKELONG(hwnd.value, 0));
    if (Window* w = table.Find(old)) {
      w->active = false;
      w->frameDirty = true;
      TellDisplay(*w);
    }
  }
  // Set before the new window hears anything, so that a SetFocus from its handlers finds it active
  // and does not activate it again.
  s.active = hwnd;
  if (!hwnd) return true;
  if (!s.appActive) {
    s.appActive = true;
    SendMessage(hwnd, WM_ACTIVATEAPP, TRUE, 0);
  }
  RaiseTopLevel(hwnd);
  if (Window* w = table.Find(hwnd)) {
    w->active = true;
    w->frameDirty = true;
  }
  SendMessage(hwnd, WM_NCACTIVATE, TRUE, 0);
  SendMessage(hwnd, WM_ACTIVATE, WA_ACTIVE, MAKELONG(old.value, 0));
  if (Window* w = table.Find(hwnd)) TellDisplay(*w);
  return true;
}

void ApplicationFocus(bool gained) {
  FocusState& s = State();
  // After Activate has set appActive, the call from FocusGiven ends here, and the window gets its
  // activation messages only once.
  if (gained == s.appActive) return;
  s.appActive = gained;
  if (s.active) SendMessage(s.active, WM_ACTIVATEAPP, gained ? TRUE : FALSE, 0);
  if (!gained && s.active) {
    HWND old = s.active;
    if (SendMessage(old, WM_NCACTIVATE, FALSE, 0) == 0) return;
    SendMessage(old, WM_ACTIVATE, WA_INACTIVE, 0);
  }
  // Back from another program, the active window draws its caption active again and takes the
  // focus back where it was.
  if (gained && s.active) {
    SendMessage(s.active, WM_NCACTIVATE, TRUE, 0);
    SendMessage(s.active, WM_ACTIVATE, WA_ACTIVE, 0);
  }
}

void FocusGiven(HWND hwnd) {
  const HWND taker = hwnd ? TakerOfActivation(hwnd) : HWND();
  // This comes before ApplicationFocus, which would otherwise first reactivate the window that was
  // active before.
  if (taker && taker != State().active) Activate(taker);
  ApplicationFocus(true);
}

void WindowGoing(HWND hwnd, bool activateNext) {
  FocusState& s = State();
  WindowTable& table = WindowTable::Get();
  if (s.capture && IsWithin(s.capture, hwnd)) s.capture = HWND();
  if (s.focus && IsWithin(s.focus, hwnd)) {
    HWND old = s.focus;
    // Cleared before the message goes out, so that GetFocus in the handler no longer names the
    // window that is leaving.
    s.focus = HWND();
    SendMessage(old, WM_KILLFOCUS, 0, 0);
  }
  if (s.active != hwnd) return;
  // With no active window recorded, the Activate below sends no deactivation messages to the
  // window that is going and cannot be refused by it.
  s.active = HWND();
  // The display hears of it, so that the window activated next, which may be the one that had the
  // display's focus before, takes that focus again.
  if (Window* w = table.Find(hwnd)) {
    w->active = false;
    TellDisplay(*w);
  }
  if (!activateNext) return;
  HWND next;
  Window* w = table.Find(hwnd);
  if (w != nullptr && w->owner) {
    Window* owner = table.Find(w->owner);
    if (owner != nullptr && owner->Visible()) next = owner->hwnd;
  }
  if (!next) {
    const auto& tops = table.TopLevels();
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
      Window* o = table.Find(*it);
      // The window that is going can still be in the table, so it is left out by name.
      if (*it != hwnd && o != nullptr && o->Visible() && o->Enabled()) {
        next = *it;
        break;
      }
    }
  }
  if (next) Activate(next);
}

}  // namespace platform::user

using namespace platform::user;

HWND SetFocus(HWND hwnd) {
  FocusState& s = State();
  HWND old = s.focus;
  if (hwnd == old) return old;
  if (hwnd) {
    if (WindowTable::Get().Find(hwnd) == nullptr) return HWND();
    if (TopLevelOf(hwnd) != s.active && !Activate(hwnd)) return HWND();
    // Activation may have moved the focus already.
    old = s.focus;
    // The activation's handlers may have given `hwnd` the focus; a second WM_SETFOCUS is then left
    // out.
    if (old == hwnd) return old;
  }
  s.focus = hwnd;
  if (old) SendMessage(old, WM_KILLFOCUS, hwnd.value, 0);
  // The handler of WM_KILLFOCUS may have moved the focus elsewhere; `hwnd` is then not told of a
  // focus it no longer has.
  if (hwnd && s.focus == hwnd) SendMessage(hwnd, WM_SETFOCUS, old.value, 0);
  return old;
}

HWND GetFocus() { return State().focus; }
HWND GetActiveWindow() { return State().active; }

HWND SetActiveWindow(HWND hwnd) {
  HWND old = State().active;
  Activate(hwnd);
  return old;
}

HWND SetCapture(HWND hwnd) {
  HWND old = State().capture;
  State().capture = hwnd;
  return old;
}

void ReleaseCapture() { State().capture = HWND(); }
HWND GetCapture() { return State().capture; }
