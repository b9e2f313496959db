// KERNEL's services that differ: procedure addresses and instances, and the profile files, whose
// bare names stand for files in the user's own folder rather than in the Windows directory,
// which users may no longer write to.
#include <string>

#include "user_folder.h"
#include "win16.h"

namespace win16 {

FARPROC GetProcAddress(HINSTANCE hModule, LPCSTR lpszProcName) {
  if (!hModule) return nullptr;
  return reinterpret_cast<FARPROC>(::GetProcAddress(hModule, lpszProcName));
}

// Win32 calls a procedure in the right data segment without an instance thunk.
FARPROC MakeProcInstance(FARPROC lpProc, HINSTANCE) { return lpProc; }

void FreeProcInstance(FARPROC) {}

UINT GetPrivateProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault, LPCSTR lpszFile) {
  const std::string path = ProfilePath(lpszFile);
  if (path.empty()) return static_cast<UINT>(nDefault);
  return ::GetPrivateProfileIntA(lpszSection, lpszEntry, nDefault, path.c_str());
}

int GetPrivateProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault,
                            LPSTR lpszReturnBuffer, int cbReturnBuffer, LPCSTR lpszFile) {
  const std::string path = ProfilePath(lpszFile);
  if (path.empty()) {
    if (cbReturnBuffer <= 0) return 0;
    lstrcpynA(lpszReturnBuffer, lpszDefault ? lpszDefault : "", cbReturnBuffer);
    return lstrlenA(lpszReturnBuffer);
  }
  return static_cast<int>(
      ::GetPrivateProfileStringA(lpszSection, lpszEntry, lpszDefault, lpszReturnBuffer,
                                 static_cast<DWORD>(cbReturnBuffer), path.c_str()));
}

BOOL WritePrivateProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszString,
                               LPCSTR lpszFile) {
  const std::string path = ProfilePath(lpszFile);
  if (path.empty() || !MakeUserFolder()) return FALSE;
  return ::WritePrivateProfileStringA(lpszSection, lpszEntry, lpszString, path.c_str());
}

}  // namespace win16
