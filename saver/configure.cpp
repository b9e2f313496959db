/* Configuration mode: the dialog that switches password protection on and off and opens the
   change-password dialog. */
#include "password.h"
#include "qombix.h"
#include "skeleton.h"
#include "trakko.h"

BOOL FAR PASCAL RegisterDialogClasses(HINSTANCE hInst) {
  (void)hInst;
  // There is no class to register, and TRUE reports success.
  return TRUE;
}

BOOL FAR PASCAL EXPORT ScreenSaverConfigureDialog(HWND hDlg, UINT msg, WPARAM wParam,
                                                  LPARAM lParam) {
  // Static because each message is a separate call: WM_INITDIALOG stores the handles and later
  // commands use them.
  static HWND hSetPassword;
  static HWND hIDOK;
  FARPROC fpDialog;

  (void)lParam;

  switch (msg) {
    case WM_INITDIALOG:
      GetIniEntries();
      GetIniSettings();
      SendDlgItemMessage(hDlg, IDD_PROTECTED, BM_SETCHECK, (WPARAM)bPassword, 0L);
      hSetPassword = GetDlgItem(hDlg, IDD_SETPASSWORD);
      // The password can be changed only while protection is on.
      EnableWindow(hSetPassword, bPassword);
      hIDOK = GetDlgItem(hDlg, IDOK);
      return TRUE;

    case WM_COMMAND:
      switch (wParam) {
        case IDOK:
          bPassword = (std::int16_t)IsDlgButtonChecked(hDlg, IDD_PROTECTED);
          if (!WriteProfileInt(szAppName, szIsPassword, bPassword)) {
            /* Nothing is stored: the dialog stays, for another OK or Cancel. */
            MessageBox(hDlg, szWriteFailed, szName, MB_OK | MB_ICONHAND);
            return TRUE;
          }
          EndDialog(hDlg, 0);
          return TRUE;

        case IDCANCEL:
          EndDialog(hDlg, 0);
          return TRUE;

        case IDD_PROTECTED:
          // XOR with 1 swaps 0 and 1; the check mark and the button are then set from the flag, so
          // all three agree. Only OK writes it to the profile.
          bPassword ^= 1;
          CheckDlgButton(hDlg, IDD_PROTECTED, (UINT)bPassword);
          EnableWindow(hSetPassword, bPassword);
          return FALSE;

        case IDD_SETPASSWORD:
          // The instance thunk must last as long as the dialog; DialogBox returns only when that
          // has closed, so it is freed afterwards.
          fpDialog = MakeProcInstance((FARPROC)DlgChangePassword, hMainInstance);
          if (!fpDialog) return FALSE;
          DialogBox(hMainInstance, MAKEINTRESOURCE(DLG_CHANGEPASSWORD), hDlg, (DLGPROC)fpDialog);
          FreeProcInstance(fpDialog);
          // With a nonzero lParam, wParam is the handle of the control that gets the focus: OK,
          // once the password dialog has closed.
          SendMessage(hDlg, WM_NEXTDLGCTL, (WPARAM)hIDOK, 1L);
          return FALSE;
      }
      return FALSE;
  }
  return FALSE;
}
