// The help engine. Not there yet: it takes no request.
#include "windows.h"

BOOL WinHelp(HWND, LPCSTR, UINT, DWORD) { return FALSE; }
