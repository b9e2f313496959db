// What the control classes share: their registration, the state each control keeps beside the
// window table, and the notifications to the parent.
#pragma once

#include <unordered_map>

#include "windows.h"

namespace platform::user {

// A class of controls: its window procedure and the arrow cursor.
void RegisterControlClass(LPCSTR name, WNDPROC proc);

void RegisterButtonClass();
void RegisterStaticClass();
void RegisterEditClass();

// The state of each control of one class, made at its first message and dropped at
// WM_NCDESTROY.
template <class State>
class ControlStates {
 public:
  State& Of(HWND hwnd) { return states_[hwnd.value]; }
  void Forget(HWND hwnd) { states_.erase(hwnd.value); }

 private:
  std::unordered_map<WORD, State> states_;
};

// WM_COMMAND to the parent: the control's id in wParam, its handle and the code in lParam.
void Notify(HWND control, WORD code);

}  // namespace platform::user
