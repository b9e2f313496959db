/*
 * Keeps the timers in one list in the user state and makes WM_TIMER messages from it on demand, so
 * ticks don't pile up. SetTimer adds or restarts an entry, TakeTimer turns a due one into a
 * message and rearms it, and NextTimerDue gives the earliest due time. A timer is identified by
 * its window and id together.
 */
#include "user/timers.h"

#include <algorithm>
#include <vector>

#include "user/message_queue.h"
#include "user/user_state.h"
#include "user/window.h"

namespace platform::user {
namespace {

std::vector<Timer>& Timers() { return UserState::Current().timers; }

bool Passes(HWND hwnd, HWND filter) { return !filter || hwnd == filter; }

}  // namespace

bool TakeTimer(MSG& msg, HWND filter, std::uint32_t now) {
  Timer* next = nullptr;
  for (Timer& t : Timers()) {
    // The longest overdue timer goes first; on a tie the strict comparison keeps the one earlier
    // in the list.
    if (t.due <= now && Passes(t.hwnd, filter) && (next == nullptr || t.due < next->due)) {
      next = &t;
    }
  }
  if (next == nullptr) return false;
  msg = MSG{next->hwnd, WM_TIMER, next->id, 0, now, {}};
  // Counting from now drops missed ticks: with interval 100 and due 1000, a call at 1350 yields
  // one message and the next is due at 1450.
  next->due = now + next->interval;
  return true;
}

std::optional<std::uint32_t> NextTimerDue() {
  std::optional<std::uint32_t> due;
  for (const Timer& t : Timers()) {
    if (!due || t.due < *due) due = t.due;
  }
  return due;
}

void KillTimersOf(HWND hwnd) {
  std::erase_if(Timers(), [hwnd](const Timer& t) { return t.hwnd == hwnd; });
}

}  // namespace platform::user

using namespace platform::user;

// Timer procedures are not supported: every tick arrives as WM_TIMER.
UINT SetTimer(HWND hwnd, UINT idTimer, UINT uTimeout, FARPROC) {
  if (hwnd && WindowTable::Get().Find(hwnd) == nullptr) return 0;
  std::uint32_t interval = std::max<std::uint32_t>(uTimeout, kTimerResolutionMs);
  std::uint32_t due = MessageQueue::Get().Now() + interval;
  std::vector<Timer>& timers = Timers();
  if (!hwnd) {
    // A timer without a window is told apart by the id the system gives it.
    UINT id = 1;
    // Takes the lowest free id, replacing the caller's: with 1 and 3 in use, it is 2.
    while (std::any_of(timers.begin(), timers.end(),
                       [&](const Timer& t) { return !t.hwnd && t.id == id; })) {
      ++id;
    }
    idTimer = id;
  }
  for (Timer& t : timers) {
    if (t.hwnd == hwnd && t.id == idTimer) {
      t = Timer{hwnd, idTimer, interval, due};
      // Id 0 is allowed for a window's timer, but a result of 0 means failure, so 1 is returned;
      // KillTimer still needs the 0.
      return idTimer != 0 ? idTimer : 1;
    }
  }
  timers.push_back(Timer{hwnd, idTimer, interval, due});
  return idTimer != 0 ? idTimer : 1;
}

BOOL KillTimer(HWND hwnd, UINT idTimer) {
  auto removed =
      std::erase_if(Timers(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == idTimer; });
  return removed != 0 ? TRUE : FALSE;
}
