/* The saver's own module: the walk over the captured screen, the profile settings and the
   configuration dialog. */
#ifndef TRAKKO_H
#define TRAKKO_H

#include <windows.h>

extern char szIsPassword[22];
extern char szIniFile[13];
extern char szScreenSaver[22];
extern char szPassword[16];
extern char szDifferentPW[255];
extern char szChangePW[30];
extern char szBadOldPW[255];
extern char szNoHelpMemory[255];
extern char szHelpFile[13];
extern char szWriteFailed[255];
extern std::int16_t bPassword;

LRESULT FAR PASCAL EXPORT ScreenSaverProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
void DrawTransparentBitmap(HDC hdc, HBITMAP hBitmap, std::int16_t xStart, std::int16_t yStart,
                           COLORREF cTransparentColor);

void GetIniEntries(void);
void GetIniSettings(void);
BOOL WriteProfileInt(LPCSTR szSection, LPCSTR szKey, std::int16_t i);

BOOL FAR PASCAL RegisterDialogClasses(HINSTANCE hInst);
BOOL FAR PASCAL EXPORT ScreenSaverConfigureDialog(HWND hDlg, UINT msg, WPARAM wParam,
                                                  LPARAM lParam);

#endif
