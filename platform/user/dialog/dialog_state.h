// What the dialog manager keeps for each of its dialog windows, in the window, from its creation
// until the window is gone.
#pragma once

#include "user/dialog/dialog_font.h"
#include "user/dialog/dialog_manager.h"
#include "user/window.h"

namespace platform::user {

struct DialogState : WindowData {
  DialogState(DialogFont dialogFont, BaseUnits baseUnits);
  // The font goes with the dialog, if the dialog made it.
  ~DialogState() override;
  DialogState(const DialogState&) = delete;
  DialogState& operator=(const DialogState&) = delete;

  DLGPROC proc = nullptr;
  DialogFont font;
  BaseUnits units{};
  WORD defaultId = 0;  // the default push button's id; 0 when the dialog has none
  HWND savedFocus{};   // the control that had the focus when the dialog was deactivated
  bool ended = false;
  int result = 0;
};

DialogState* FindDialogState(HWND dialog);

}  // namespace platform::user
