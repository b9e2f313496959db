// KERNEL's and USER's string functions on Windows ANSI (code page 1252) texts.
//
// A NULL string counts as the empty one (Windows 3.1 would fault; here nothing crashes):
// lstrlen(NULL) is 0, lstrcmp compares it as "", lstrcpy and lstrcat into NULL do nothing and
// return NULL.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/code_page_1252.h"
#include "windows.h"

namespace {

std::string_view View(LPCSTR s) { return s ? std::string_view(s) : std::string_view(); }

// AnsiUpper and AnsiLower take, as Windows does, either a string or a single character in the
// low byte of a pointer whose high word is zero; the character form returns the converted
// character in the same place.
bool IsSingleCharacter(LPSTR s) { return (reinterpret_cast<std::uintptr_t>(s) >> 16) == 0; }

template <unsigned char (*Map)(unsigned char)>
LPSTR MapInPlace(LPSTR s) {
  if (IsSingleCharacter(s)) {
    const auto c = static_cast<unsigned char>(reinterpret_cast<std::uintptr_t>(s) & 0xFF);
    return reinterpret_cast<LPSTR>(static_cast<std::uintptr_t>(Map(c)));
  }
  for (char* p = s; *p; ++p) *p = static_cast<char>(Map(static_cast<unsigned char>(*p)));
  return s;
}

}  // namespace

int lstrcmp(LPCSTR lpszString1, LPCSTR lpszString2) {
  const int r = View(lpszString1).compare(View(lpszString2));  // unsigned bytes, like strcmp
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int lstrcmpi(LPCSTR lpszString1, LPCSTR lpszString2) {
  return platform::cp1252::CompareNoCase(View(lpszString1), View(lpszString2));
}

int lstrlen(LPCSTR lpszString) { return static_cast<int>(View(lpszString).size()); }

LPSTR lstrcpy(LPSTR lpszString1, LPCSTR lpszString2) {
  if (!lpszString1) return nullptr;
  const std::string_view src = View(lpszString2);
  // memmove semantics: the saver never overlaps, but nothing breaks if it does.
  if (!src.empty()) std::char_traits<char>::move(lpszString1, src.data(), src.size());
  lpszString1[src.size()] = '\0';
  return lpszString1;
}

LPSTR lstrcat(LPSTR lpszString1, LPCSTR lpszString2) {
  if (!lpszString1) return nullptr;
  lstrcpy(lpszString1 + lstrlen(lpszString1), lpszString2);
  return lpszString1;
}

LPSTR AnsiUpper(LPSTR lpszString) { return MapInPlace<platform::cp1252::ToUpper>(lpszString); }

LPSTR AnsiLower(LPSTR lpszString) { return MapInPlace<platform::cp1252::ToLower>(lpszString); }
