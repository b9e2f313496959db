#include "display/display.h"

#include <stdexcept>

namespace platform::display {
namespace {
std::unique_ptr<Display>& Current() {
  static std::unique_ptr<Display> current;
  return current;
}
}  // namespace

void Display::Install(std::unique_ptr<Display> display) { Current() = std::move(display); }

Display& Display::Get() {
  if (!Current()) throw std::logic_error("no display installed");
  return *Current();
}

bool Display::Installed() { return Current() != nullptr; }

}  // namespace platform::display
