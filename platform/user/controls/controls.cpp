/*
 * Registers the system's window classes and carries the controls' notifications to their parents.
 */
#include "user/controls.h"

#include "user/controls/control_classes.h"
#include "user/dialog/dialog_manager.h"
#include "user/system_menu.h"

namespace platform::user {

void RegisterControlClasses() {
  RegisterButtonClass();
  RegisterStaticClass();
  RegisterEditClass();
  RegisterDialogClass();
  RegisterMenuClass();
}

void RegisterControlClass(LPCSTR name, WNDPROC proc) {
  WNDCLASS wc{};
  wc.lpfnWndProc = proc;
  wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
  wc.lpszClassName = name;
  RegisterClass(&wc);
}

void Notify(HWND control, WORD code) {
  // SendMessage returns only once the parent has handled the code, so the control may already be
  // changed or destroyed when Notify returns.
  SendMessage(GetParent(control), WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(control)),
              MAKELONG(control.value, code));
}

}  // namespace platform::user
