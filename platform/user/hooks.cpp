// The message-filter hook: procedures that see each message of a modal loop before it is
// handled.
#include <algorithm>
#include <vector>

#include "user/user_state.h"
#include "windows.h"

namespace {

// Hooks of the current UserState in order of installation, the newest at the back.
std::vector<HOOKPROC>& Chain() { return platform::user::UserState::Current().hooks; }

}  // namespace

FARPROC SetWindowsHook(int idHook, HOOKPROC hkprc) {
  if (idHook != WH_MSGFILTER || hkprc == nullptr) return nullptr;
  std::vector<HOOKPROC>& chain = Chain();
  // Taken before the push, so the caller gets the hook that was newest until now, or null for the
  // first one; DefHookProc needs this value to pass a message on.
  FARPROC next = chain.empty() ? nullptr : reinterpret_cast<FARPROC>(chain.back());
  chain.push_back(hkprc);
  return next;
}

BOOL UnhookWindowsHook(int idHook, HOOKPROC hkprc) {
  if (idHook != WH_MSGFILTER) return FALSE;
  std::vector<HOOKPROC>& chain = Chain();
  // A procedure installed twice stands in the chain twice; one call removes only the older entry.
  auto it = std::find(chain.begin(), chain.end(), hkprc);
  if (it == chain.end()) return FALSE;
  chain.erase(it);
  return TRUE;
}

LRESULT DefHookProc(std::int16_t code, WPARAM wParam, LPMSG lParam, FARPROC* lplpfnNextHook) {
  // The hook installed first has no next one, so the message ends here with 0, which CallMsgFilter
  // turns into FALSE if the hooks before it return it unchanged.
  if (lplpfnNextHook == nullptr || *lplpfnNextHook == nullptr) return 0;
  return reinterpret_cast<HOOKPROC>(*lplpfnNextHook)(code, wParam, lParam);
}

BOOL CallMsgFilter(LPMSG lpmsg, int nCode) {
  std::vector<HOOKPROC>& chain = Chain();
  if (chain.empty()) return FALSE;
  // Only the newest hook is called from here; an older one sees the message when the newer one
  // hands it on.
  return chain.back()(static_cast<std::int16_t>(nCode), 0, lpmsg) != 0 ? TRUE : FALSE;
}
