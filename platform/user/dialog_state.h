// What the dialog manager keeps for each of its dialog windows, from their creation to
// WM_NCDESTROY.
#pragma once

#include "user/dialog_manager.h"

namespace platform::user {

struct DialogState {
  DLGPROC proc = nullptr;
  HFONT font{};  // 0: the system font
  bool ownsFont = false;
  BaseUnits units{};
  WORD defaultId = 0;  // the default push button's id; 0 when the dialog has none
  HWND savedFocus{};   // the control that had the focus when the dialog was deactivated
  bool ended = false;
  int result = 0;
};

DialogState* FindDialogState(HWND dialog);
DialogState& AddDialogState(HWND dialog, DialogState state);
// The dialog is gone: its font, if it made one, goes with it.
void DropDialogState(HWND dialog);

}  // namespace platform::user
