/* The change-password dialog on its own ("/a HWND"): the part of WinMain that the dialog needs,
   then the dialog, as the configuration dialog opens it. */
#include "password.h"
#include "qombix.h"
#include "saver_entry.h"
#include "skeleton.h"
#include "trakko.h"

int RunChangePassword(HINSTANCE hInstance, HWND hwndOwner) {
  FARPROC fpDialog;
  int nResult;

  hMainInstance = hInstance;
  LoadString(hInstance, IDS_APPNAME, szAppName, sizeof(szAppName));
  GetIniEntries();

  MyHelpMessage = RegisterWindowMessage(szAppName);
  if (MyHelpMessage) {
    fpMessageFilter = MakeProcInstance((FARPROC)HelpMessageFilterHookFunction, hMainInstance);
    fnNextMsgFilterHookFunc = SetWindowsHook(WH_MSGFILTER, (HOOKPROC)fpMessageFilter);
  }

  nResult = 0;
  fpDialog = MakeProcInstance((FARPROC)DlgChangePassword, hMainInstance);
  if (fpDialog) {
    nResult =
        DialogBox(hMainInstance, MAKEINTRESOURCE(DLG_CHANGEPASSWORD), hwndOwner, (DLGPROC)fpDialog);
    FreeProcInstance(fpDialog);
  }

  if (MyHelpMessage) {
    UnhookWindowsHook(WH_MSGFILTER, (HOOKPROC)fpMessageFilter);
    FreeProcInstance(fpMessageFilter);
  }
  return nResult;
}
