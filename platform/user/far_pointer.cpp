/*
 * Parks pointers in a table held by the current UserState: the constructor takes the lowest free
 * slot, Resolve reads it by token, and the destructor empties it for reuse.
 */
#include "user/far_pointer.h"

#include <vector>

#include "user/user_state.h"

namespace platform::user {
namespace {

// Slot 2 gives token 0x10002; starting above 0 keeps 0 for a null pointer.
constexpr LPARAM kTokenBase = 0x10000;

std::vector<void*>& Slots() { return UserState::Current().farPointers; }

}  // namespace

FarPointer::FarPointer(void* p) {
  std::vector<void*>& slots = Slots();
  size_t i = 0;
  while (i < slots.size() && slots[i] != nullptr) ++i;
  if (i == slots.size()) slots.push_back(nullptr);
  slots[i] = p;
  token_ = p == nullptr ? 0 : kTokenBase + static_cast<LPARAM>(i);
}

FarPointer::~FarPointer() {
  if (token_ != 0) Slots()[static_cast<size_t>(token_ - kTokenBase)] = nullptr;
}

void* FarPointer::Resolve(LPARAM token) {
  std::vector<void*>& slots = Slots();
  if (token < kTokenBase || static_cast<size_t>(token - kTokenBase) >= slots.size()) {
    return nullptr;
  }
  return slots[static_cast<size_t>(token - kTokenBase)];
}

}  // namespace platform::user
