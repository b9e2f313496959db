// Procedure instances and module look-ups. Under Windows 3.1 a procedure instance is a thunk that
// loads the instance's data segment before calling the procedure; with one flat address space
// there is no data segment to load, so the procedure is its own instance.
#include "windows.h"

FARPROC MakeProcInstance(FARPROC lpProc, HINSTANCE /*hInstance*/) { return lpProc; }

void FreeProcInstance(FARPROC /*lpProc*/) {}

// No module of this platform exports procedures: there is no pen extension (so the saver's look-up
// of "RegisterPenApp" finds nothing and it skips the registration) and no other library.
FARPROC GetProcAddress(HINSTANCE /*hModule*/, LPCSTR /*lpszProcName*/) { return nullptr; }
