// The run loop. Every wait of the program is a GetMessage: the saver's loop in WinMain, or a
// modal one (the dialog manager's, the system menu's, a caption drag's); each one runs Next,
// which brings the screen up to date (Flush), waits (PumpInput, Wait) and takes a message (Take).
//
// An input event, from the display to the saver:
//   Display::WaitForInput (x11: ReadEvents, Handle, Queue; headless: Inject or an action of At)
//   -> PumpInput -> DeliverInput (input.cpp: shift state, capture, the window under the cursor,
//   double clicks) -> PostInput -> TakeInput (a key goes to the focus) -> GetMessage
//   -> TranslateMessage (WM_CHAR) -> DispatchMessage, or IsDialogMessage in a dialog
//   -> DefScreenSaverProc (shell/skeleton.cpp), which ends the saver or asks for the password.
// A timer tick, from the clock to the saver:
//   SetTimer (timers.cpp) -> NextTimerDue, the deadline of Wait -> Display::WaitForInput returns
//   once the clock has reached it -> TakeTimer: WM_TIMER -> ScreenSaverProc (saver/trakko.cpp)
//   -> DoGraphic draws one step through GDI, whose drawing marks what it changed on the screen
//   (gdi::Screen::MarkDirty) or is drawn by the display on its own surfaces.
// A frame, from the saver to the display and back:
//   the next Flush -> Display::Present of each changed part -> FrameObserver::FirstFrameShown
//   once the first window has been shown and erased, FrameObserver::TickDone after each tick's
//   WM_TIMER -> the recorder writes a PNG, a test looks at the screen, either may EndProgram
//   -> WM_QUIT from the next GetMessage -> WinMain returns to Session::Run. While the program waits
//   with no timer, an observer that asks for idle ticks (the recorder of a dialog) has Wait end
//   after one timer tick of the clock, which counts as a tick.
#include "user/message_queue.h"

#include <algorithm>
#include <vector>

#include "gdi/screen_dc.h"
#include "user/input.h"
#include "user/timers.h"
#include "user/user_state.h"
#include "user/window.h"

namespace platform::user {
namespace {

bool Ending() { return UserState::Current().exitStatus.has_value(); }

bool InRange(UINT message, UINT first, UINT last) {
  return (first == 0 && last == 0) || (message >= first && message <= last);
}

bool ForWindow(HWND hwnd, HWND filter) { return !filter || IsWithin(hwnd, filter); }

// A copy, since an observer may register another.
std::vector<FrameObserver*> Observers() { return UserState::Current().frameObservers; }

bool IdleTicksWanted() {
  const std::vector<FrameObserver*>& observers = UserState::Current().frameObservers;
  return std::any_of(observers.begin(), observers.end(),
                     [](const FrameObserver* observer) { return observer->WantsIdleTicks(); });
}

}  // namespace

MessageQueue& MessageQueue::Get() { return UserState::Current().queue; }

void MessageQueue::Post(const MSG& msg) { posted_.push_back(msg); }
void MessageQueue::PostFront(const MSG& msg) { posted_.push_front(msg); }

void MessageQueue::PostInput(const MSG& msg) {
  // Mouse movements not yet taken merge into the latest one.
  if (msg.message == WM_MOUSEMOVE && !input_.empty() && input_.back().message == WM_MOUSEMOVE &&
      input_.back().hwnd == msg.hwnd) {
    input_.back() = msg;
    return;
  }
  input_.push_back(msg);
}

void MessageQueue::PostQuit(int code) {
  quit_ = true;
  quitCode_ = code;
}

DWORD MessageQueue::Now() const { return UserState::Current().display.Now(); }

bool MessageQueue::TakeFrom(std::deque<MSG>& queue, MSG& msg, HWND filter, UINT first, UINT last) {
  for (auto it = queue.begin(); it != queue.end(); ++it) {
    if (ForWindow(it->hwnd, filter) && InRange(it->message, first, last)) {
      msg = *it;
      queue.erase(it);
      return true;
    }
  }
  return false;
}

bool MessageQueue::TakeInput(MSG& msg, HWND filter, UINT first, UINT last) {
  for (auto it = input_.begin(); it != input_.end();) {
    if (it->message == kKeysHeldMark) {
      if (it != input_.begin()) {
        ++it;
        continue;
      }
      NoteKeyTaken(*it);
      it = input_.erase(it);
      continue;
    }
    if (IsKeyMessage(it->message) && !it->hwnd) {
      it->hwnd = KeyboardTarget();
      if (!it->hwnd) {
        it = input_.erase(it);
        continue;
      }
    }
    if (ForWindow(it->hwnd, filter) && InRange(it->message, first, last)) {
      msg = *it;
      NoteKeyTaken(msg);
      input_.erase(it);
      return true;
    }
    ++it;
  }
  return false;
}

bool MessageQueue::TakePaint(MSG& msg, HWND filter) {
  WindowTable& table = WindowTable::Get();
  for (HWND h : table.AllWindows()) {
    Window* w = table.Find(h);
    if (w == nullptr || !ForWindow(h, filter)) continue;
    if (w->frameDirty) {
      w->frameDirty = false;
      SendMessage(h, WM_NCPAINT, 0, 0);
      w = table.Find(h);
      if (w == nullptr) continue;
    }
    if (!w->update.Empty()) {
      msg = MSG{h, WM_PAINT, 0, 0, Now(), {}};
      return true;
    }
  }
  return false;
}

bool MessageQueue::Take(MSG& msg, HWND filter, UINT first, UINT last) {
  if (TakeFrom(posted_, msg, filter, first, last)) return true;
  if (quit_ && InRange(WM_QUIT, first, last)) {
    msg = MSG{HWND(), WM_QUIT, static_cast<WPARAM>(quitCode_), 0, Now(), {}};
    quit_ = false;
    return true;
  }
  if (TakeInput(msg, filter, first, last)) return true;
  if (InRange(WM_PAINT, first, last) && TakePaint(msg, filter)) return true;
  if (InRange(WM_TIMER, first, last) && TakeTimer(msg, filter, Now())) {
    tickPending_ = true;
    return true;
  }
  return false;
}

void MessageQueue::Flush() {
  gdi::Screen& screen = gdi::Screen::Get();
  display::Display& d = UserState::Current().display;
  Region dirty = screen.TakeDirty();
  for (const Rect& part : dirty.Rects()) d.Present(screen.Pixels(), part);
  if (Ending()) return;
  if (!firstFrameShown_) {
    WindowTable& table = WindowTable::Get();
    bool shown = false;
    bool painting = false;
    for (HWND h : table.AllWindows()) {
      Window* w = table.Find(h);
      if (w == nullptr || !table.ShownOnScreen(*w)) continue;
      shown = true;
      painting = painting || !w->update.Empty() || w->frameDirty;
    }
    if (shown && !painting) {
      firstFrameShown_ = true;
      for (FrameObserver* observer : Observers()) observer->FirstFrameShown();
    }
  }
  if (tickPending_) {
    tickPending_ = false;
    ++ticks_;
    for (FrameObserver* observer : Observers()) observer->TickDone(ticks_);
  }
}

void MessageQueue::PumpInput(std::optional<std::uint32_t> deadline) {
  if (Ending()) return;
  std::vector<display::InputEvent> events;
  display::Display& display = UserState::Current().display;
  if (!display.WaitForInput(deadline, events)) {
    EndProgram(display.EndStatus());
    return;
  }
  for (const display::InputEvent& e : events) DeliverInput(e);
}

void MessageQueue::Wait() {
  std::optional<std::uint32_t> deadline = NextTimerDue();
  const bool idleTick = !deadline && IdleTicksWanted();
  if (idleTick) deadline = Now() + kTimerResolutionMs;
  PumpInput(deadline);
  if (idleTick && !Ending() && static_cast<std::int32_t>(Now() - *deadline) >= 0) {
    tickPending_ = true;
  }
}

void MessageQueue::Next(MSG& msg, HWND filter, UINT first, UINT last) {
  for (;;) {
    Flush();
    PumpInput(Now());
    if (Take(msg, filter, first, last)) return;
    if (Ending()) {
      msg =
          MSG{HWND(), WM_QUIT, static_cast<WPARAM>(*UserState::Current().exitStatus), 0, Now(), {}};
      return;
    }
    Flush();
    Wait();
    if (Take(msg, filter, first, last)) return;
  }
}

void EndProgram(int status) {
  UserState& s = UserState::Current();
  if (s.exitStatus) return;
  s.exitStatus = status;
  s.queue.PostQuit(status);
}

}  // namespace platform::user

using namespace platform::user;

BOOL GetMessage(LPMSG lpmsg, HWND hwnd, UINT uMsgFilterMin, UINT uMsgFilterMax) {
  MessageQueue::Get().Next(*lpmsg, hwnd, uMsgFilterMin, uMsgFilterMax);
  return lpmsg->message != WM_QUIT;
}

BOOL PostMessage(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (hwnd && WindowTable::Get().Find(hwnd) == nullptr) return FALSE;
  MessageQueue::Get().Post(MSG{hwnd, uMsg, wParam, lParam, MessageQueue::Get().Now(), {}});
  return TRUE;
}

// A message sent goes straight to the window's procedure; 0 for a window that is gone.
LRESULT SendMessage(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  platform::user::Window* w = WindowTable::Get().Find(hwnd);
  if (w == nullptr || w->proc == nullptr) return 0;
  return w->proc(hwnd, uMsg, wParam, lParam);
}

void PostQuitMessage(int nExitCode) {
  UserState::Current().quitPosted = true;
  MessageQueue::Get().PostQuit(nExitCode);
}

LONG DispatchMessage(const MSG* lpmsg) {
  if (!lpmsg->hwnd) return 0;
  return SendMessage(lpmsg->hwnd, lpmsg->message, lpmsg->wParam, lpmsg->lParam);
}

namespace {

// The character of a key that types the same one on every keyboard, for a key that came without
// its character.
BYTE FixedCharOf(WPARAM vk) {
  switch (vk) {
    case VK_BACK:
      return 0x08;
    case VK_TAB:
      return 0x09;
    case VK_RETURN:
      return 0x0D;
    case VK_ESCAPE:
      return 0x1B;
    case VK_SPACE:
      return ' ';
  }
  return 0;
}

}  // namespace

BOOL TranslateMessage(const MSG* lpmsg) {
  if (lpmsg->message != WM_KEYDOWN && lpmsg->message != WM_SYSKEYDOWN) return FALSE;
  BYTE ch = CharOfKeyMessage(lpmsg->lParam);
  if (ch == 0) ch = FixedCharOf(lpmsg->wParam);
  if (ch == 0) return FALSE;
  UINT message = lpmsg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  MessageQueue::Get().PostFront(
      MSG{lpmsg->hwnd, message, ch, lpmsg->lParam, lpmsg->time, lpmsg->pt});
  return TRUE;
}
