// Window timers: each fires when its time has come and no earlier tick of it is waiting, never
// faster than the timer resolution.
#pragma once

#include <cstdint>
#include <optional>

#include "windows.h"

namespace platform::user {

constexpr std::uint32_t kTimerResolutionMs = 55;

struct Timer {
  HWND hwnd;
  UINT id;
  std::uint32_t interval;
  std::uint32_t due;
};

// The next due timer that passes the window filter, made into a WM_TIMER, and its next tick
// scheduled.
bool TakeTimer(MSG& msg, HWND filter, std::uint32_t now);
// When the earliest timer is due; none when there is no timer.
std::optional<std::uint32_t> NextTimerDue();
void KillTimersOf(HWND hwnd);

}  // namespace platform::user
