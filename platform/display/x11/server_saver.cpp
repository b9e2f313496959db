/*
 * Resets the server's idle timer at most once per interval; the unsigned subtraction stays right
 * when the millisecond clock wraps.
 */
#include "display/x11/server_saver.h"

namespace platform::display::x11 {
namespace {

constexpr std::uint32_t kInterval = 1000;  // milliseconds

}  // namespace

std::uint32_t ServerSaver::KeepOff(::Display* display, std::uint32_t now) {
  if (!last_ || now - *last_ >= kInterval) {
    XResetScreenSaver(display);
    last_ = now;
  }
  return *last_ + kInterval;
}

}  // namespace platform::display::x11
