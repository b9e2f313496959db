/*
 * Keeps a single unowned pointer to the installed display; MakeCurrent returns the one it
 * replaces, so that a caller can put it back.
 */
#include "display/display.h"

#include <stdexcept>
#include <utility>

namespace platform::display {
namespace {
Display* current = nullptr;
}  // namespace

Display* Display::MakeCurrent(Display* display) { return std::exchange(current, display); }

Display& Display::Get() {
  if (current == nullptr) throw std::logic_error("no display installed");
  return *current;
}

bool Display::Installed() { return current != nullptr; }

}  // namespace platform::display
