/* Password protection: the scramble, the unlock dialogs and the change-password dialog. */
#include "password.h"

#include "qombix.h"
#include "skeleton.h"
#include "trakko.h"

// TRUE while DlgInvalidPassword is up over DlgGetPassword; the unlock dialog then allows its own
// deactivation and the window-switching commands.
static BOOL bBadPWBoxOpen;
// Set just before the wrong-password box ends, so that its WM_NCACTIVATE case stops holding on to
// activation.
static BOOL bBadPWBoxClosing;
static BOOL bHelpStarted;

/* A scramble step may only produce printable characters that a profile file keeps intact. */
static BOOL IsAcceptedValue(BYTE b) {
  if (b <= 0x20) return FALSE;
  if (b <= 0x7E) return b != '=' && b != '[' && b != ']';
  if (b == 0x91 || b == 0x92) return TRUE;
  return b >= 0xA0;
}

// XORs the low byte of nValue into the byte only if the result is an accepted character; otherwise
// the byte stays as it was. A refused step is simply left out, so the scramble never writes a zero
// and the string keeps its length.
BOOL TwiddleBits(BYTE FAR* lpByte, int nValue) {
  BYTE bCandidate;

  bCandidate = (BYTE)(*lpByte ^ (BYTE)(nValue & 0xFF));
  if (!IsAcceptedValue(bCandidate)) return FALSE;
  *lpByte = bCandidate;
  return TRUE;
}

// Scrambles in place, left to right and then right to left, mixing each character with the length,
// its index and the neighbour done just before it. "AB" becomes "i(" in the first pass. In the
// second, '(' becomes '*', as the seed step would give 0 and is refused, and 'i' becomes 'A': the
// result is "A*".
void Encrypt(LPSTR lpString) {
  int nLength, nPasses, nPass, nStep, i;
  BYTE c, p;

  nLength = lstrlen(lpString);
  if (nLength == 0) return;
  // One character gets a single pass: "A" becomes 'j' (0x41 ^ 1 ^ 0x2A), and a second pass would
  // apply the same two values and turn it back into 'A'.
  nPasses = nLength == 1 ? 1 : 2;

  for (nPass = 0; nPass < nPasses; nPass++) {
    for (nStep = 0; nStep < nLength; nStep++) {
      i = nPass == 0 ? nStep : nLength - 1 - nStep;
      c = (BYTE)lpString[i];
      if (nStep == 0) {
        TwiddleBits(&c, nLength);
        TwiddleBits(&c, PASSWORD_SCRAMBLE_SEED);
      } else {
        // This neighbour has already been rewritten in the current pass, so the order of the steps
        // shapes the result; changing it would stop stored passwords from matching.
        p = (BYTE)(nPass == 0 ? lpString[i - 1] : lpString[i + 1]);
        TwiddleBits(&c, nLength);
        TwiddleBits(&c, i);
        TwiddleBits(&c, p);
      }
      lpString[i] = (char)c;
    }
  }
}

// Upper-casing comes first, so the case in which a password is typed does not change its scrambled
// form. Nothing turns that form back: the dialogs convert what was typed and compare the results.
void ConvertString(LPSTR lpString) {
  AnsiUpper(lpString);
  Encrypt(lpString);
}

// Ends with TRUE when the typed password matches the stored one, and with FALSE on Cancel or after
// a single wrong try, so another try needs the dialog opened again.
BOOL FAR PASCAL EXPORT DlgGetPassword(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  HINSTANCE hInstance;
  FARPROC lpfnDialog;
  RECT rc;
  int nWidth, nHeight;
  char szTyped[MAX_PASSWORD + 1];
  char szStored[MAX_PASSWORD + 1];

  (void)lParam;
  hInstance = (HINSTANCE)GetWindowWord(hDlg, GWW_HINSTANCE);

  switch (msg) {
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
    case WM_NCACTIVATE:
      // TRUE marks the message as handled, so a deactivation (wParam 0) gets no default
      // processing. While the wrong-password box is open it must go through, since that box needs
      // the activation.
      return !wParam && !bBadPWBoxOpen;

    case WM_INITDIALOG:
      SendDlgItemMessage(hDlg, IDD_ICON, STM_SETICON, (WPARAM)LoadIcon(NULL, IDI_EXCLAMATION), 0L);
      SetWindowText(hDlg, szName);
      GetWindowRect(hDlg, &rc);
      nWidth = rc.right - rc.left;
      nHeight = rc.bottom - rc.top;
      MoveWindow(hDlg, GetSystemMetrics(SM_CXSCREEN) / 2 - nWidth / 2,
                 GetSystemMetrics(SM_CYSCREEN) / 2 - nHeight / 2, nWidth, nHeight, FALSE);
      PostMessage(GetDlgItem(hDlg, IDD_PW), EM_LIMITTEXT, MAX_PASSWORD, 0L);
      ShowWindow(hDlg, SW_SHOWNORMAL);
      // Changes this window's own copy of the system menu; GetSystemMenu(hDlg, TRUE) restores the
      // standard one before the dialog ends.
      EnableMenuItem(GetSystemMenu(hDlg, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_DISABLED | MF_GRAYED);
      return TRUE;

    case WM_COMMAND:
      switch (wParam) {
        case IDOK:
          GetDlgItemText(hDlg, IDD_PW, szTyped, sizeof(szTyped));
          GetPrivateProfileString(szScreenSaver, szPassword, "", szStored, sizeof(szStored),
                                  szIniFile);
          ConvertString(szTyped);
          if (!lstrcmpi(szStored, szTyped)) {
            EndDialog(hDlg, TRUE);
            return TRUE;
          }
          // Must be set before DialogBox, which takes activation away from this dialog and returns
          // only when the box is closed.
          bBadPWBoxOpen = TRUE;
          lpfnDialog = MakeProcInstance((FARPROC)DlgInvalidPassword, hInstance);
          if (lpfnDialog) {
            DialogBox(hInstance, MAKEINTRESOURCE(DLG_INVALIDPASSWORD), hDlg, (DLGPROC)lpfnDialog);
            // The thunk is what Windows calls for every message of the box, so it can go only
            // after DialogBox has returned.
            FreeProcInstance(lpfnDialog);
          }
          bBadPWBoxOpen = FALSE;
          GetSystemMenu(hDlg, TRUE);
          EndDialog(hDlg, FALSE);
          return FALSE;

        case IDCANCEL:
          GetSystemMenu(hDlg, TRUE);
          EndDialog(hDlg, FALSE);
          return FALSE;
      }
      return FALSE;

    case WM_SYSCOMMAND:
      switch (wParam) {
        case SC_NEXTWINDOW:
        case SC_PREVWINDOW:
          return !bBadPWBoxOpen;

        case SC_CLOSE:
        case SC_TASKLIST:
        case SC_HOTKEY:
          return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}

BOOL FAR PASCAL EXPORT DlgInvalidPassword(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  (void)lParam;

  switch (msg) {
    case WM_NCACTIVATE:
      return !wParam && !bBadPWBoxClosing;

    case WM_INITDIALOG:
      // Still TRUE from an earlier showing, which would let this one lose activation.
      bBadPWBoxClosing = FALSE;
      SendDlgItemMessage(hDlg, IDD_ICON, STM_SETICON, (WPARAM)LoadIcon(NULL, IDI_HAND), 0L);
      ShowWindow(hDlg, SW_SHOWNORMAL);
      SetWindowText(hDlg, szName);
      return TRUE;

    case WM_COMMAND:
      // Has to precede EndDialog, or the deactivation that comes with closing would be held back.
      bBadPWBoxClosing = TRUE;
      EndDialog(hDlg, TRUE);
      return TRUE;

    case WM_SYSCOMMAND:
      switch (wParam) {
        case SC_NEXTWINDOW:
        case SC_PREVWINDOW:
        case SC_TASKLIST:
        case SC_HOTKEY:
          return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}

/* Asks the help engine for the topic on passwords; says so when it cannot. */
static void StartHelp(HWND hDlg) {
  // Remembered so that closing the change-password dialog sends HELP_QUIT only when help was
  // started.
  bHelpStarted = WinHelp(hDlg, szHelpFile, HELP_CONTEXT, 9000L);
  if (!bHelpStarted) MessageBox(hDlg, szNoHelpMemory, szName, MB_OK);
}

// The control handles and the stored password are read once at WM_INITDIALOG and kept in statics
// for later messages, so only one such dialog can be open at a time.
BOOL FAR PASCAL EXPORT DlgChangePassword(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  static HWND hOldPW, hNewPW, hRetypePW;
  static HWND hOldPWText, hNewPWText, hRetypePWText;
  static HWND hOKButton;
  static char szStoredPW[MAX_PASSWORD + 1];
  char szOld[MAX_PASSWORD + 1];
  char szNew[MAX_PASSWORD + 1];
  char szRetype[MAX_PASSWORD + 1];
  char szField[MAX_PASSWORD + 1];
  BOOL bText;

  (void)lParam;

  // MyHelpMessage is a variable and so cannot be a case label; while it is 0, the test keeps
  // message 0 (WM_NULL) from opening help.
  if (MyHelpMessage && msg == MyHelpMessage) {
    StartHelp(hDlg);
    return FALSE;
  }

  switch (msg) {
    case WM_INITDIALOG:
      hOldPW = GetDlgItem(hDlg, IDD_OLDPW);
      hNewPW = GetDlgItem(hDlg, IDD_NEWPW);
      hRetypePW = GetDlgItem(hDlg, IDD_RETYPEPW);
      hOKButton = GetDlgItem(hDlg, IDOK);
      hOldPWText = GetDlgItem(hDlg, IDD_OLDPW_TEXT);
      hNewPWText = GetDlgItem(hDlg, IDD_NEWPW_TEXT);
      hRetypePWText = GetDlgItem(hDlg, IDD_RETYPEPW_TEXT);
      PostMessage(hOldPW, EM_LIMITTEXT, MAX_PASSWORD, 0L);
      PostMessage(hNewPW, EM_LIMITTEXT, MAX_PASSWORD, 0L);
      PostMessage(hRetypePW, EM_LIMITTEXT, MAX_PASSWORD, 0L);
      GetPrivateProfileString(szScreenSaver, szPassword, "", szStoredPW, sizeof(szStoredPW),
                              szIniFile);
      // With a password stored, the new fields stay disabled until something is typed as the old
      // one. With none, the old field is disabled, and OK too until a new password is typed.
      if (szStoredPW[0]) {
        EnableWindow(hNewPW, FALSE);
        EnableWindow(hNewPWText, FALSE);
        EnableWindow(hRetypePW, FALSE);
        EnableWindow(hRetypePWText, FALSE);
        SetFocus(hOldPW);
      } else {
        EnableWindow(hOldPW, FALSE);
        EnableWindow(hOldPWText, FALSE);
        SendMessage(hDlg, DM_SETDEFID, IDCANCEL, 0L);
        EnableWindow(hOKButton, FALSE);
        SetFocus(hNewPW);
      }
      // FALSE because the focus was set here; TRUE would let the dialog manager move it to its
      // default control.
      return FALSE;

    case WM_COMMAND:
      switch (wParam) {
        case IDD_HELP:
          StartHelp(hDlg);
          return FALSE;

        case IDOK:
          GetDlgItemText(hDlg, IDD_OLDPW, szOld, sizeof(szOld));
          ConvertString(szOld);
          GetDlgItemText(hDlg, IDD_NEWPW, szNew, sizeof(szNew));
          GetDlgItemText(hDlg, IDD_RETYPEPW, szRetype, sizeof(szRetype));
          // The old password is compared in scrambled form, as szStoredPW holds only that.
          if (szStoredPW[0] && lstrcmpi(szOld, szStoredPW)) {
            MessageBox(hDlg, szBadOldPW, szChangePW, MB_OK | MB_ICONHAND);
            SetDlgItemText(hDlg, IDD_NEWPW, "");
            SetDlgItemText(hDlg, IDD_RETYPEPW, "");
            SetDlgItemText(hDlg, IDD_OLDPW, "");
            SetFocus(hOldPW);
            return FALSE;
          }
          // The two new entries are compared as typed, ignoring case, which loses nothing because
          // ConvertString upper-cases before storing.
          if (lstrcmpi(szNew, szRetype)) {
            MessageBox(hDlg, szDifferentPW, szChangePW, MB_OK | MB_ICONHAND);
            SetDlgItemText(hDlg, IDD_NEWPW, "");
            SetDlgItemText(hDlg, IDD_RETYPEPW, "");
            SetFocus(hNewPW);
            return FALSE;
          }
          ConvertString(szNew);
          if (!WritePrivateProfileString(szScreenSaver, szPassword, szNew, szIniFile)) {
            /* The password is not stored: the dialog stays with the fields as typed, so that
               OK can be tried again or the change given up with Cancel. */
            MessageBox(hDlg, szWriteFailed, szChangePW, MB_OK | MB_ICONHAND);
            return FALSE;
          }
          EndDialog(hDlg, TRUE);
          // EndDialog only marks the dialog for closing; the window lasts until this procedure
          // returns, so hDlg is still valid here.
          if (bHelpStarted) WinHelp(hDlg, szHelpFile, HELP_QUIT, 0L);
          return TRUE;

        case IDCANCEL:
          EndDialog(hDlg, FALSE);
          if (bHelpStarted) WinHelp(hDlg, szHelpFile, HELP_QUIT, 0L);
          return FALSE;

        case IDD_OLDPW:
          // The notification code is in lParam, which is not looked at, so any notification from
          // the field brings the enabled state up to date.
          GetDlgItemText(hDlg, IDD_OLDPW, szField, sizeof(szField));
          bText = szField[0] != 0;
          EnableWindow(hNewPW, bText);
          EnableWindow(hNewPWText, bText);
          EnableWindow(hRetypePW, bText);
          EnableWindow(hRetypePWText, bText);
          return FALSE;

        case IDD_NEWPW:
          GetDlgItemText(hDlg, IDD_NEWPW, szField, sizeof(szField));
          bText = szField[0] != 0;
          if (szStoredPW[0]) {
            // OK is allowed even for an empty new password here: two empty entries match and are
            // stored as empty, which removes the password.
            EnableWindow(hOKButton, TRUE);
          } else {
            SendMessage(hDlg, DM_SETDEFID, bText ? IDOK : IDCANCEL, 0L);
            EnableWindow(hOKButton, bText);
          }
          return FALSE;
      }
      return FALSE;
  }
  return FALSE;
}
