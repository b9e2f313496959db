/* Password protection: the scramble of stored passwords, the dialogs that ask for the password
   before the saver closes, and the change-password dialog. */
#ifndef PASSWORD_H
#define PASSWORD_H

#include <windows.h>

/* Every password field takes at most this many characters; buffers have one more. */
#define MAX_PASSWORD 20

/* Takes the place of the missing neighbour at the first position of each scramble pass. It is
   part of the stored form: every program that shares the stored password must use it. */
#define PASSWORD_SCRAMBLE_SEED 0x2A

void ConvertString(LPSTR lpString);
void Encrypt(LPSTR lpString);
BOOL TwiddleBits(BYTE FAR* lpByte, int nValue);

BOOL FAR PASCAL EXPORT DlgGetPassword(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL FAR PASCAL EXPORT DlgInvalidPassword(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL FAR PASCAL EXPORT DlgChangePassword(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam);

#endif
