// Registered window messages: numbers from 0xC000 up that every program derives alike from the
// name, so that the same name gives the same number everywhere.
#include <map>
#include <string>

#include "user/user_state.h"
#include "windows.h"

UINT RegisterWindowMessage(LPCSTR lpsz) {
  std::map<std::string, UINT>& registered = platform::user::UserState::Current().registeredMessages;
  if (lpsz == nullptr || *lpsz == 0) return 0;
  std::string key(lpsz);
  for (char& c : key) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  if (auto it = registered.find(key); it != registered.end()) return it->second;
  std::uint32_t hash = 2166136261u;
  for (unsigned char c : key) hash = (hash ^ c) * 16777619u;
  UINT number = static_cast<UINT>(0xC000 + hash % 0x4000);
  for (;;) {
    bool taken = false;
    for (const auto& [name, n] : registered) taken = taken || n == number;
    if (!taken) break;
    number = static_cast<UINT>(number == 0xFFFF ? 0xC000 : number + 1);
  }
  registered.emplace(key, number);
  return number;
}
