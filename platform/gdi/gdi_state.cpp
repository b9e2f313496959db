/*
 * Holds the pointer to the running program's GDI state. MakeCurrent takes no ownership: the caller
 * keeps both the old state and the new alive.
 */
#include "gdi/gdi_state.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace platform::gdi {
namespace {
GdiState* current = nullptr;
}  // namespace

GdiState& GdiState::Current() {
  if (current == nullptr) {
    std::fputs("quarbel: GDI was asked for its state with no program running\n", stderr);
    std::abort();
  }
  return *current;
}

GdiState* GdiState::MakeCurrent(GdiState* state) { return std::exchange(current, state); }

}  // namespace platform::gdi
