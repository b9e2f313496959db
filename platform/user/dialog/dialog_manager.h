// The dialog manager: dialog windows made from templates, their modal loop, the default handling
// of their messages and their keyboard. What a message box or another modal window of the
// platform needs from it is here.
#pragma once

#include "kernel/resources.h"
#include "windows.h"

namespace platform::user {

// Registers kDialogClass, the class of dialog windows whose template names none.
void RegisterDialogClass();

// Pixels per 4 horizontal and per 8 vertical dialog units.
struct BaseUnits {
  int cx = 0;
  int cy = 0;
};

// Makes the dialog window of a template, hidden: its controls in template order, WM_SETFONT to
// each, then WM_INITDIALOG with `initParam`; shown at the end when the template says WS_VISIBLE.
// 0 when the window or one of its controls cannot be made.
HWND CreateDialogFromTemplate(HINSTANCE instance, const kernel::DialogTemplate& dialog, HWND owner,
                              DLGPROC proc, LPARAM initParam);

// Runs the dialog's modal loop until EndDialog has been called for it and its procedure has
// returned: every message of the program is taken, shown to the message-filter hook with
// `filterCode`, then to IsDialogMessage, then translated and dispatched. WM_QUIT ends the
// dialog and is posted again. Returns the EndDialog value.
int RunModalLoop(HWND dialog, int filterCode);

// DialogBox for a template in memory: the owner disabled while the dialog runs and enabled
// again before the dialog is hidden and destroyed. -1 when the dialog cannot be made.
int DialogBoxFromTemplate(HINSTANCE instance, const kernel::DialogTemplate& dialog, HWND owner,
                          DLGPROC proc, int filterCode);

// The base units of a template's font, as its dialog has them.
BaseUnits DialogBaseUnitsOf(const kernel::DialogTemplate& dialog);

// Moves the focus to a control as the dialog manager does: an edit field gets its whole text
// selected.
void FocusDialogControl(HWND dialog, HWND control);

// A control got the focus: the heavier border goes to the focused push button, or back to the
// dialog's default push button when another kind of control has the focus.
void DialogControlFocused(HWND control);

}  // namespace platform::user
