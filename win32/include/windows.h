// The Windows API as the saver sees it in the Windows build: Win32's own windows.h, with the
// Windows 3.x names that the saver calls where Win32 differs bound to their Windows 3.x
// behaviour (win16.h).
#pragma once

#include_next <windows.h>

#include "../win16.h"

#define EXPORT

#define FARPROC win16::FARPROC
#define DLGPROC win16::DLGPROC
#define HOOKPROC win16::HOOKPROC

// The saver's WinMain is called by the Windows build's own start-up code.
#define WinMain SaverWinMain

#define GetProcAddress win16::GetProcAddress
#define MakeProcInstance win16::MakeProcInstance
#define FreeProcInstance win16::FreeProcInstance
#define GetPrivateProfileInt win16::GetPrivateProfileInt
#define GetPrivateProfileString win16::GetPrivateProfileString
#define WritePrivateProfileString win16::WritePrivateProfileString

#define GWW_HINSTANCE GWLP_HINSTANCE
#define GWW_HWNDPARENT GWLP_HWNDPARENT
#define GetWindowWord win16::GetWindowWord
#define GetSystemMetrics win16::GetSystemMetrics
#define GetActiveWindow win16::GetActiveWindow
#define SetTimer win16::SetTimer
#define RegisterClass win16::RegisterClass
#define CreateWindowEx win16::CreateWindowEx
#define GetDC win16::GetDC
#define ReleaseDC win16::ReleaseDC
#define DialogBox win16::DialogBox
#define SetWindowsHook win16::SetWindowsHook
#define UnhookWindowsHook win16::UnhookWindowsHook
#define DefHookProc win16::DefHookProc
#define WinHelp win16::WinHelp

#define BitBlt win16::BitBlt
#define StretchBlt win16::StretchBlt
