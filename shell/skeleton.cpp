/* The saver's frame: start-up and mode selection, the saver window's default message handling,
   the password gate and the help-key hook. */
#include "skeleton.h"

#include <cstdlib>

#include "password.h"
#include "qombix.h"
#include "trakko.h"

typedef void(FAR PASCAL* LPFNREGISTERPENAPP)(WORD, BOOL);

HINSTANCE hMainInstance;
HWND hMainWindow;
char szName[40] = "Quarbel";
char szAppName[40];
UINT MyHelpMessage;
FARPROC fpMessageFilter;
FARPROC fnNextMsgFilterHookFunc;

/* State of DefScreenSaverProc */
static POINT ptMouseStart;
static BOOL bMouseStartSet;
static BOOL bClosePending;

int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpszCmdLine, int nCmdShow) {
  LPFNREGISTERPENAPP lpfnRegisterPenApp;
  std::int16_t nResult;
  MSG msg;

  hMainInstance = hInstance;

  lpfnRegisterPenApp = (LPFNREGISTERPENAPP)GetProcAddress(
      (HINSTANCE)GetSystemMetrics(SM_PENWINDOWS), "RegisterPenApp");
  if (lpfnRegisterPenApp) (*lpfnRegisterPenApp)(1, TRUE);

  LoadString(hInstance, IDS_APPNAME, szAppName, sizeof(szAppName));

  MyHelpMessage = RegisterWindowMessage(szAppName);
  if (MyHelpMessage) {
    fpMessageFilter = MakeProcInstance((FARPROC)HelpMessageFilterHookFunction, hMainInstance);
    fnNextMsgFilterHookFunc = SetWindowsHook(WH_MSGFILTER, (HOOKPROC)fpMessageFilter);
  }

  if (!lstrcmpi(lpszCmdLine, "/s") || !lstrcmpi(lpszCmdLine, "-s") || !lstrcmpi(lpszCmdLine, "s")) {
    if (!AppInit(hInstance, hPrevInstance, nCmdShow, lpszCmdLine)) {
      nResult = 0;
    } else {
      while (GetMessage(&msg, NULL, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
      nResult = (std::int16_t)msg.wParam;
    }
  } else if (!lstrcmpi(lpszCmdLine, "/c") || !lstrcmpi(lpszCmdLine, "-c") ||
             !lstrcmpi(lpszCmdLine, "c")) {
    nResult = DoConfigureDialog(hInstance, TRUE);
  } else {
    nResult = DoConfigureDialog(hInstance, FALSE);
  }

  if (lpfnRegisterPenApp) (*lpfnRegisterPenApp)(1, FALSE);

  if (MyHelpMessage) {
    UnhookWindowsHook(WH_MSGFILTER, (HOOKPROC)fpMessageFilter);
    FreeProcInstance(fpMessageFilter);
  }

  return nResult;
}

BOOL AppInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, int nCmdShow, LPSTR lpszCmdLine) {
  WNDCLASS wc;

  (void)nCmdShow;
  (void)lpszCmdLine;

  if (hPrevInstance) return FALSE;

  wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_SAVEBITS;
  wc.lpfnWndProc = ScreenSaverProc;
  wc.cbClsExtra = 0;
  wc.cbWndExtra = 0;
  wc.hInstance = hInstance;
  wc.hIcon = LoadIcon(hInstance, MAKEINTRESOURCE(ID_APP));
  wc.hCursor = NULL;
  wc.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
  wc.lpszMenuName = NULL;
  wc.lpszClassName = "WindowsScreenSaverClass";
  if (!RegisterClass(&wc)) return FALSE;

  hMainWindow = CreateWindowEx(WS_EX_TOPMOST, "WindowsScreenSaverClass", "", WS_POPUP | WS_VISIBLE,
                               0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                               NULL, NULL, hInstance, NULL);
  return hMainWindow ? TRUE : FALSE;
}

BOOL DoConfigureDialog(HINSTANCE hInstance, BOOL fOwner) {
  FARPROC lpfnDialog;
  HWND hwndOwner;

  lpfnDialog = MakeProcInstance((FARPROC)ScreenSaverConfigureDialog, hInstance);
  if (!lpfnDialog) return FALSE;

  hwndOwner = NULL;
  if (fOwner) hwndOwner = GetActiveWindow();

  if (RegisterDialogClasses(hInstance)) {
    hMainWindow = NULL;
    DialogBox(hInstance, MAKEINTRESOURCE(DLG_SCRNSAVECONFIGURE), hwndOwner, (DLGPROC)lpfnDialog);
  }

  FreeProcInstance(lpfnDialog);
  return TRUE;
}

/* Makes a close request: asks the password gate, then closes the saver or goes on with it. */
static LRESULT CloseRequest(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (bClosePending) return 0;
  bClosePending = TRUE;

  if (fnGetPassword(hMainWindow)) {
    PostMessage(hWnd, WM_CLOSE, 0, 0L);
  } else {
    bClosePending = FALSE;
    SetFocus(hWnd);
    if (msg == WM_MOUSEMOVE) bMouseStartSet = FALSE;
  }
  return DefWindowProc(hWnd, msg, wParam, lParam);
}

/* Closes the saver once the cursor stands more than 3 pixels from where it was first seen. */
static LRESULT MouseCheck(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  POINT pt;
  std::int16_t d;

  if (!bMouseStartSet) {
    GetCursorPos(&ptMouseStart);
    bMouseStartSet = TRUE;
    return DefWindowProc(hWnd, msg, wParam, lParam);
  }

  GetCursorPos(&pt);
  d = (std::int16_t)(std::abs((std::int16_t)(pt.x - ptMouseStart.x)) +
                     std::abs((std::int16_t)(pt.y - ptMouseStart.y)));
  if (d > 3) return CloseRequest(hWnd, msg, wParam, lParam);
  return DefWindowProc(hWnd, msg, wParam, lParam);
}

/* Moves the cursor off the click point, so that the click is not taken for a movement. */
static void NudgeCursor(void) {
  POINT pt0, pt;
  int xNew;

  GetCursorPos(&pt0);
  SetCursorPos(pt0.x + 1, pt0.y + 1);
  GetCursorPos(&pt);
  if (pt.x != pt0.x + 1 && pt.y != pt0.y + 1)
    xNew = pt0.x - 1;
  else
    xNew = pt0.x + 1;
  SetCursorPos(xNew, pt0.y - 1);
}

LRESULT FAR PASCAL DefScreenSaverProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_DESTROY:
      PostQuitMessage(0);
      break;

    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
      if (wParam) break;
      return MouseCheck(hWnd, msg, wParam, lParam);

    case WM_SETCURSOR:
      SetCursor(NULL);
      break;

    case WM_NCACTIVATE:
      if (!wParam && !bClosePending) return 0;
      break;

    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      return CloseRequest(hWnd, msg, wParam, lParam);

    case WM_SYSCOMMAND:
      if (wParam == SC_SCREENSAVE || wParam == SC_CLOSE) return 0;
      break;

    case WM_MOUSEMOVE:
      return MouseCheck(hWnd, msg, wParam, lParam);

    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      NudgeCursor();
      return CloseRequest(hWnd, msg, wParam, lParam);
  }
  return DefWindowProc(hWnd, msg, wParam, lParam);
}

BOOL fnGetPassword(HWND hWnd) {
  HINSTANCE hInstance;
  FARPROC lpfnDialog;
  int nResult;

  hInstance = (HINSTANCE)GetWindowWord(hWnd, GWW_HINSTANCE);

  if (!GetPrivateProfileInt(szAppName, szIsPassword, 0, szIniFile)) return TRUE;

  lpfnDialog = MakeProcInstance((FARPROC)DlgGetPassword, hInstance);
  if (!lpfnDialog) return FALSE;

  nResult = DialogBox(hInstance, MAKEINTRESOURCE(DLG_GETPASSWORD), hWnd, (DLGPROC)lpfnDialog);
  FreeProcInstance(lpfnDialog);

  return nResult == TRUE;
}

LRESULT FAR PASCAL EXPORT HelpMessageFilterHookFunction(std::int16_t nCode, WPARAM wParam,
                                                        LPMSG lpMsg) {
  HWND hWnd, hParent;

  if (nCode < 0) return DefHookProc(nCode, wParam, lpMsg, &fnNextMsgFilterHookFunc);
  if (nCode > 0) return 0;

  if (lpMsg->message == WM_KEYDOWN && lpMsg->wParam == VK_F1) {
    hWnd = lpMsg->hwnd;
    if (!hWnd) return 1;
    while (GetWindowLong(hWnd, GWL_STYLE) & WS_CHILD) {
      hParent = (HWND)GetWindowWord(hWnd, GWW_HWNDPARENT);
      if (!hParent) break;
      hWnd = hParent;
    }
    PostMessage(hWnd, MyHelpMessage, 0, 0L);
    return 1;
  }
  return DefHookProc(nCode, wParam, lpMsg, &fnNextMsgFilterHookFunc);
}
