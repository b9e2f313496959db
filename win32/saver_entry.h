// The saver's entries that the start-up code calls.
#pragma once

#include <windows.h>

// The saver's own WinMain.
int PASCAL SaverWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpszCmdLine,
                        int nCmdShow);

// The saver's change-password dialog on its own, as "/a HWND" asks for it; the dialog's result.
int RunChangePassword(HINSTANCE hInstance, HWND hwndOwner);
