/*
 * Asks for the keyboard and pointer grabs until both are held, either blocking in Lock or step by
 * step through RetryDue after Want. Each way goes through Try, which also sets the time of the
 * next request.
 */
#include "display/x11/saver_grabs.h"

#include <chrono>
#include <thread>

namespace platform::display::x11 {
namespace {

// Another program may hold a grab for a moment (a menu, a drag): ask again for a few seconds.
constexpr int kLockAttempts = 30;
constexpr std::uint32_t kRetry = 100;  // milliseconds

}  // namespace

SaverGrabs::SaverGrabs(XConnection& connection, const RealClock& clock)
    : connection_(connection),
      clock_(clock),
      grabs_(connection.display(), connection.root(), true,
             ButtonPressMask | ButtonReleaseMask | PointerMotionMask, None) {}

bool SaverGrabs::Try() {
  nextTry_ = clock_.Now() + kRetry;
  return grabs_.Try();
}

void SaverGrabs::Want() {
  wanted_ = true;
  Try();
}

bool SaverGrabs::Lock(std::string& error) {
  if (const std::optional<std::string> wayland = WaylandHoldsInput()) {
    error = *wayland;
    return false;
  }
  // Thirty attempts with 29 pauses of 100 ms between them: about 2.9 seconds before giving up.
  for (int attempt = 1; !Try(); ++attempt) {
    if (attempt == kLockAttempts) {
      error = !grabs_.keyboard() ? "another program holds the keyboard"
                                 : "another program holds the pointer";
      grabs_.Release();
      XFlush(connection_.display());
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kRetry));
  }
  wanted_ = true;
  return true;
}

std::optional<std::uint32_t> SaverGrabs::RetryDue() {
  if (!wanted_ || grabs_.Both()) return std::nullopt;
  // The signed difference stays right when the clock wraps: nextTry_ 5 at time 0xFFFFFFF0 gives
  // 21, so it is not due yet.
  if (static_cast<std::int32_t>(nextTry_ - clock_.Now()) <= 0) Try();
  if (grabs_.Both()) return std::nullopt;
  return nextTry_;
}

}  // namespace platform::display::x11
