// Messages whose lParam points at memory (WM_SETTEXT, WM_GETTEXT) carry a 32-bit token for the
// pointer, as a far pointer once did: valid while the FarPointer that made it lives.
#pragma once

#include "windows.h"

namespace platform::user {

class FarPointer {
 public:
  explicit FarPointer(void* p);
  explicit FarPointer(const void* p) : FarPointer(const_cast<void*>(p)) {}
  ~FarPointer();
  FarPointer(const FarPointer&) = delete;
  FarPointer& operator=(const FarPointer&) = delete;

  LPARAM Token() const { return token_; }

  // The pointer behind a token; nullptr for 0 or a token that is no longer valid.
  static void* Resolve(LPARAM token);

 private:
  LPARAM token_;
};

}  // namespace platform::user
