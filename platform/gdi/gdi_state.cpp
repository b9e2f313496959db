#include "gdi/gdi_state.h"

#include <stdexcept>
#include <utility>

namespace platform::gdi {
namespace {
GdiState* current = nullptr;
}  // namespace

GdiState& GdiState::Current() {
  if (current == nullptr) throw std::logic_error("no program is running");
  return *current;
}

GdiState* GdiState::MakeCurrent(GdiState* state) { return std::exchange(current, state); }

}  // namespace platform::gdi
