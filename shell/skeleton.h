/* The saver's frame: start-up, the saver window's default message handling, the password
   gate and the help-key hook, and the names the other modules share. */
#ifndef SKELETON_H
#define SKELETON_H

#include <windows.h>

extern HINSTANCE hMainInstance;
extern HWND hMainWindow;
extern char szName[40];
extern char szAppName[40];
extern UINT MyHelpMessage;
extern FARPROC fpMessageFilter;
extern FARPROC fnNextMsgFilterHookFunc;

int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpszCmdLine, int nCmdShow);
BOOL AppInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, int nCmdShow, LPSTR lpszCmdLine);
BOOL DoConfigureDialog(HINSTANCE hInstance, BOOL fOwner);
LRESULT FAR PASCAL DefScreenSaverProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL fnGetPassword(HWND hWnd);
LRESULT FAR PASCAL EXPORT HelpMessageFilterHookFunction(std::int16_t nCode, WPARAM wParam,
                                                        LPMSG lpMsg);

#endif
