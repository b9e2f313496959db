// Creating, showing, moving and destroying windows, and what a window keeps.
#include <algorithm>
#include <cstring>

#include "user/desktop.h"
#include "user/far_pointer.h"
#include "user/focus.h"
#include "user/input.h"
#include "user/system_menu.h"
#include "user/timers.h"
#include "user/user_state.h"
#include "user/window.h"

namespace platform::user {
namespace {

std::shared_ptr<const WindowClass> FindClass(LPCSTR name) {
  // Classes are found by name only; an integer atom in place of the name finds none.
  if (name == nullptr || IS_INTRESOURCE(name)) return nullptr;
  for (const auto& cls : WindowTable::Get().Classes()) {
    if (lstrcmpi(cls->name.c_str(), name) == 0) return cls;
  }
  return nullptr;
}

// The screen area that a window and its children cover now; what lies under it must be drawn
// again once it is gone from there.
Region Covered(Window& w) {
  WindowTable& table = WindowTable::Get();
  // VisibleRegion leaves out what the children cover, so their own visible areas are added back,
  // at every depth.
  Region area = table.VisibleRegion(w, false);
  for (HWND c : w.children) {
    Window* child = table.Find(c);
    if (child == nullptr || !child->Visible()) continue;
    Region childArea = Covered(*child);
    for (const Rect& r : childArea.Rects()) area = area.Unite(r);
  }
  return area;
}

// Call this after the window has moved, been hidden or gone: InvalidateScreen goes by the visible
// regions as they are at that moment, and would otherwise still count the window as covering the
// area.
void Uncover(const Region& area) {
  if (area.Empty()) return;
  WindowTable::Get().InvalidateScreen(area);
  RestoreDesktop(area);
}

// The window's extra bytes at an offset; 0, and nothing written, outside them.
template <class T>
T ReadExtra(const Window& w, int offset) {
  T value = 0;
  // The sign is tested before the cast, which would turn a negative offset into a huge one. The
  // whole value must fit: with 4 extra bytes, a WORD can be read at offsets 0 to 2.
  if (offset >= 0 && static_cast<size_t>(offset) + sizeof(T) <= w.extra.size()) {
    std::memcpy(&value, w.extra.data() + offset, sizeof(T));
  }
  return value;
}

// Children's rectangles and update regions are in screen pixels too, so the whole tree must shift
// with the window; otherwise painting still due would be done at the old place.
void OffsetTree(Window& w, int dx, int dy) {
  w.rect = w.rect.Offset(dx, dy);
  w.update = w.update.Offset(dx, dy);
  for (HWND c : w.children) {
    if (Window* child = WindowTable::Get().Find(c)) OffsetTree(*child, dx, dy);
  }
}

// WM_DESTROY goes from the parent down, WM_NCDESTROY from the children up. The window stays in the
// table through both, so its procedure can still use the handle and the data; timers, system menu
// and table entry go afterwards.
void DestroyTree(HWND hwnd) {
  WindowTable& table = WindowTable::Get();
  Window* w = table.Find(hwnd);
  if (w == nullptr) return;
  SendMessage(hwnd, WM_DESTROY, 0, 0);
  // The procedure may have removed the window while it handled the message, so the old pointer
  // must not be used.
  w = table.Find(hwnd);
  if (w == nullptr) return;
  // A copy, since each child takes itself off the parent's list as it is removed.
  std::vector<HWND> children = w->children;
  for (HWND c : children) DestroyTree(c);
  SendMessage(hwnd, WM_NCDESTROY, 0, 0);
  KillTimersOf(hwnd);
  ForgetSystemMenu(hwnd);
  // Asked before Remove, because the style that tells is freed with the window.
  bool topLevel = table.Find(hwnd) != nullptr && !table.Find(hwnd)->Child();
  table.Remove(hwnd);
  if (topLevel) UserState::Current().display.DestroyWindow(hwnd.value);
}

// A window's content is not kept when it moves, so it is always drawn anew there. `to` is in
// screen pixels.
void Place(Window& w, const Rect& to) {
  WindowTable& table = WindowTable::Get();
  Region covered = w.Visible() ? Covered(w) : Region();
  // The children move by the same distance but keep their size; the new size set below is this
  // window's alone, with negative sizes taken as 0.
  OffsetTree(w, to.left - w.rect.left, to.top - w.rect.top);
  w.rect.right = w.rect.left + std::max(to.Width(), 0);
  w.rect.bottom = w.rect.top + std::max(to.Height(), 0);
  if (w.Visible()) {
    Region now = Covered(w);
    // Leaves what the window covered before and no longer does: moved from 0-100 to 30-130, it
    // gives up the strip 0-30, which is drawn by what lies under it.
    for (const Rect& r : now.Rects()) covered = covered.Subtract(r);
    table.InvalidateScreen(now);
    Uncover(covered);
  }
  TellDisplay(w);
}

void SendMove(HWND hwnd) {
  Window* w = WindowTable::Get().Find(hwnd);
  if (w == nullptr) return;
  Rect client = WindowTable::Get().ClientRect(*w);
  // The position sent is the client area's corner, not the frame's. Each coordinate is cut to 16
  // bits, so -5 travels as 0xFFFB.
  SendMessage(hwnd, WM_MOVE, 0,
              MAKELONG(static_cast<WORD>(client.left), static_cast<WORD>(client.top)));
}

}  // namespace

void RaiseTopLevel(HWND hwnd) {
  WindowTable& table = WindowTable::Get();
  Window* w = table.Find(hwnd);
  if (w == nullptr || w->Child()) return;
  const Region before = w->Visible() ? Covered(*w) : Region();
  table.RaiseTopLevel(hwnd);
  if (!w->Visible()) return;
  Region now = Covered(*w);
  // The window has not moved, so what already showed is still right and only the newly visible
  // part is painted.
  for (const Rect& r : before.Rects()) now = now.Subtract(r);
  table.InvalidateScreen(now);
}

void MovedOnDisplay(HWND hwnd, int x, int y) {
  Window* w = WindowTable::Get().Find(hwnd);
  // A report of the place where the window already stands stops here and sends no WM_MOVE.
  if (w == nullptr || w->Child() || (w->rect.left == x && w->rect.top == y)) return;
  Place(*w, w->rect.Offset(x - w->rect.left, y - w->rect.top));
  SendMove(hwnd);
}

}  // namespace platform::user

using namespace platform;
using namespace platform::user;

// The window enters the table hidden, its procedure answers WM_NCCREATE and WM_CREATE, and only
// then does the display hear of it. The result is 0 when the class or a child's parent is not
// found, when the procedure refuses with 0 or -1 respectively, or when the window did not outlive
// its creation.
HWND CreateWindowEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                    int x, int y, int nWidth, int nHeight, HWND hwndParent, HMENU hmenu,
                    HINSTANCE hinst, void*) {
  WindowTable& table = WindowTable::Get();
  std::shared_ptr<const WindowClass> cls = FindClass(lpszClassName);
  if (!cls) return HWND();
  Window* parent = table.Find(hwndParent);
  bool child = (dwStyle & WS_CHILD) != 0;
  if (child && parent == nullptr) return HWND();
  if (x == CW_USEDEFAULT) x = 0;
  if (y == CW_USEDEFAULT) y = 0;
  if (nWidth == CW_USEDEFAULT) nWidth = GetSystemMetrics(SM_CXSCREEN) / 2;
  if (nHeight == CW_USEDEFAULT) nHeight = GetSystemMetrics(SM_CYSCREEN) / 2;

  Window w;
  w.cls = cls;
  w.proc = cls->proc;
  // WS_VISIBLE is held back for ShowWindow, which marks the area for painting only if the window
  // was hidden before.
  w.style = dwStyle & ~WS_VISIBLE;
  w.exStyle = dwExStyle;
  w.rect = Rect{x, y, x + std::max(nWidth, 0), y + std::max(nHeight, 0)};
  if (child) {
    Rect pc = table.ClientRect(*parent);
    // A child's position is given relative to the parent's client area: (10, 5) in one that starts
    // at (104, 123) becomes (114, 128) on the screen.
    w.rect = w.rect.Offset(pc.left, pc.top);
    w.parent = hwndParent;
    // For a child window the menu parameter carries the control id.
    w.id = hmenu.value;
  } else {
    // An owner is a top-level window, so a child given here stands for the one it belongs to.
    w.owner = hwndParent ? TopLevelOf(hwndParent) : HWND();
  }
  w.text = lpszWindowName != nullptr ? lpszWindowName : "";
  w.instance = hinst;
  w.extra.assign(static_cast<size_t>(std::max(cls->windowExtra, 0)), 0);
  HWND hwnd = table.Add(std::move(w)).hwnd;

  if (SendMessage(hwnd, WM_NCCREATE, 0, 0) == 0 || SendMessage(hwnd, WM_CREATE, 0, 0) == -1) {
    DestroyWindow(hwnd);
    return HWND();
  }
  if (Window* created = table.Find(hwnd)) {
    TellDisplay(*created);
    if ((dwStyle & WS_VISIBLE) != 0) ShowWindow(hwnd, SW_SHOW);
  }
  // Showing the window sends messages too, in which the program may destroy it; a dead handle is
  // not handed out.
  return table.Find(hwnd) != nullptr ? hwnd : HWND();
}

HWND CreateWindow(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                  int nWidth, int nHeight, HWND hwndParent, HMENU hmenu, HINSTANCE hinst,
                  void* lpvCreateParams) {
  return CreateWindowEx(0, lpszClassName, lpszWindowName, dwStyle, x, y, nWidth, nHeight,
                        hwndParent, hmenu, hinst, lpvCreateParams);
}

// Owned windows go first, then the window is hidden, its tree is destroyed and the bared screen
// area is redrawn. The destroying flag makes a nested call for the same window, such as one from
// its WM_DESTROY handler, return FALSE instead of starting over.
BOOL DestroyWindow(HWND hwnd) {
  WindowTable& table = WindowTable::Get();
  Window* w = table.Find(hwnd);
  if (w == nullptr || w->destroying) return FALSE;
  w->destroying = true;
  if (!w->Child()) {
    // Collected before any is destroyed, because each destruction changes the list being walked.
    std::vector<HWND> owned;
    for (HWND h : table.TopLevels()) {
      Window* o = table.Find(h);
      if (o != nullptr && o->owner == hwnd) owned.push_back(h);
    }
    for (HWND h : owned) DestroyWindow(h);
  }
  w = table.Find(hwnd);
  if (w == nullptr) return TRUE;
  // Measured while the window is still visible: without WS_VISIBLE its region would be empty and
  // nothing would be redrawn.
  Region covered = w->Visible() ? Covered(*w) : Region();
  w->style &= ~WS_VISIBLE;
  WindowGoing(hwnd, true);
  DestroyTree(hwnd);
  Uncover(covered);
  return TRUE;
}

BOOL IsWindow(HWND hwnd) { return WindowTable::Get().Find(hwnd) != nullptr ? TRUE : FALSE; }

// Returns whether the window was visible before, not whether the call worked. Every command but
// SW_HIDE shows the window; they differ only in whether they also activate it.
BOOL ShowWindow(HWND hwnd, int nCmdShow) {
  WindowTable& table = WindowTable::Get();
  Window* w = table.Find(hwnd);
  if (w == nullptr) return FALSE;
  BOOL wasVisible = w->Visible() ? TRUE : FALSE;
  if (nCmdShow == SW_HIDE) {
    if (!wasVisible) return FALSE;
    SendMessage(hwnd, WM_SHOWWINDOW, FALSE, 0);
    // The handler of WM_SHOWWINDOW may destroy the window, so it is looked up again.
    if ((w = table.Find(hwnd)) == nullptr) return wasVisible;
    Region covered = Covered(*w);
    w->style &= ~WS_VISIBLE;
    if (GetActiveWindow() == hwnd || (GetFocus() && TopLevelOf(GetFocus()) == hwnd && w->Child())) {
      WindowGoing(hwnd, !w->Child());
    }
    TellDisplay(*w);
    Uncover(covered);
    return wasVisible;
  }
  if (!wasVisible) {
    SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
    if ((w = table.Find(hwnd)) == nullptr) return wasVisible;
    w->style |= WS_VISIBLE;
    table.InvalidateScreen(Covered(*w));
    TellDisplay(*w);
    if (!w->Child() && !w->owner && (w->exStyle & WS_EX_TOPMOST) != 0) {
      UserState::Current().display.GrabInput();
    }
  }
  bool activate =
      nCmdShow != SW_SHOWNA && nCmdShow != SW_SHOWNOACTIVATE && nCmdShow != SW_SHOWMINNOACTIVE;
  // Reached for a window that was visible already as well, so showing it again still activates it;
  // child windows are left out.
  if (activate && (w = table.Find(hwnd)) != nullptr && !w->Child()) Activate(hwnd);
  // The window may now be the one under the cursor: it chooses the cursor from here on.
  if (!wasVisible) CursorWindowChanged();
  return wasVisible;
}

BOOL IsWindowVisible(HWND hwnd) {
  Window* w = WindowTable::Get().Find(hwnd);
  // A window with WS_VISIBLE set inside a hidden parent counts as not visible here, while
  // ShowWindow goes by the window's own bit.
  return w != nullptr && WindowTable::Get().ShownOnScreen(*w) ? TRUE : FALSE;
}

void MoveWindow(HWND hwnd, int nLeft, int nTop, int nWidth, int nHeight, BOOL) {
  WindowTable& table = WindowTable::Get();
  Window* w = table.Find(hwnd);
  if (w == nullptr) return;
  if (w->Child()) {
    if (Window* parent = table.Find(w->parent)) {
      // Place works in screen pixels, but a child's position comes relative to its parent's client
      // area.
      Rect pc = table.ClientRect(*parent);
      nLeft += pc.left;
      nTop += pc.top;
    }
  }
  Place(*w, Rect{nLeft, nTop, nLeft + nWidth, nTop + nHeight});
  SendMove(hwnd);
  // WM_MOVE ran the window's procedure, which may have destroyed it; WM_SIZE then has no receiver.
  if ((w = table.Find(hwnd)) == nullptr) return;
  Rect client = table.ClientRect(*w);
  SendMessage(hwnd, WM_SIZE, 0,
              MAKELONG(static_cast<WORD>(client.Width()), static_cast<WORD>(client.Height())));
}

void GetWindowRect(HWND hwnd, LPRECT lprc) {
  Window* w = WindowTable::Get().Find(hwnd);
  Rect r = w != nullptr ? w->rect : Rect{};
  SetRect(lprc, r.left, r.top, r.right, r.bottom);
}

void GetClientRect(HWND hwnd, LPRECT lprc) {
  Window* w = WindowTable::Get().Find(hwnd);
  Rect r = w != nullptr ? WindowTable::Get().ClientRect(*w) : Rect{};
  // The client area is given in its own coordinates: left and top are 0, right and bottom are its
  // width and height.
  SetRect(lprc, 0, 0, r.Width(), r.Height());
}

void ScreenToClient(HWND hwnd, LPPOINT lppt) {
  Window* w = WindowTable::Get().Find(hwnd);
  if (w == nullptr) return;
  Rect c = WindowTable::Get().ClientRect(*w);
  // A point left of the client area comes out negative: 10 on the screen, with the client area
  // starting at 14, gives -4.
  lppt->x = static_cast<std::int16_t>(lppt->x - c.left);
  lppt->y = static_cast<std::int16_t>(lppt->y - c.top);
}

void SetWindowText(HWND hwnd, LPCSTR lpsz) {
  FarPointer text(lpsz != nullptr ? lpsz : "");
  // The text is set by the window's procedure, not here. The FarPointer lives until SendMessage
  // has returned, so the token is good while the message is handled.
  SendMessage(hwnd, WM_SETTEXT, 0, text.Token());
}

int GetWindowText(HWND hwnd, LPSTR lpsz, int cbMax) {
  if (lpsz == nullptr || cbMax <= 0) return 0;
  // Leaves an empty string if the procedure writes nothing.
  lpsz[0] = 0;
  FarPointer buffer(lpsz);
  return static_cast<int>(
      SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(std::min(cbMax, 0xFFFF)), buffer.Token()));
}

int GetWindowTextLength(HWND hwnd) {
  return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

WORD GetWindowWord(HWND hwnd, int nOffset) {
  Window* w = WindowTable::Get().Find(hwnd);
  if (w == nullptr) return 0;
  // The GWW_ offsets are negative and so cannot clash with the extra bytes, which start at 0.
  switch (nOffset) {
    case GWW_HINSTANCE:
      return w->instance.value;
    case GWW_HWNDPARENT:
      return w->Child() ? w->parent.value : w->owner.value;
    case GWW_ID:
      return w->id;
  }
  return ReadExtra<WORD>(*w, nOffset);
}

LONG GetWindowLong(HWND hwnd, int nOffset) {
  Window* w = WindowTable::Get().Find(hwnd);
  if (w == nullptr) return 0;
  switch (nOffset) {
    case GWL_STYLE:
      return static_cast<LONG>(w->style);
    case GWL_EXSTYLE:
      return static_cast<LONG>(w->exStyle);
  }
  return ReadExtra<LONG>(*w, nOffset);
}

HWND GetParent(HWND hwnd) {
  Window* w = WindowTable::Get().Find(hwnd);
  if (w == nullptr) return HWND();
  // A top-level window has no parent, so its owner is returned, or 0 if it has none.
  return w->Child() ? w->parent : w->owner;
}

BOOL EnableWindow(HWND hwnd, BOOL fEnable) {
  WindowTable& table = WindowTable::Get();
  Window* w = table.Find(hwnd);
  if (w == nullptr) return FALSE;
  BOOL wasDisabled = w->Enabled() ? FALSE : TRUE;
  // Nothing changes, so no WM_ENABLE is sent and the focus stays.
  if ((fEnable != 0) == w->Enabled()) return wasDisabled;
  if (fEnable) {
    w->style &= ~WS_DISABLED;
  } else {
    // The bit is set before the focus moves and WM_ENABLE is sent, so the procedures called
    // already see the window as disabled.
    w->style |= WS_DISABLED;
    if (GetFocus() && (GetFocus() == hwnd)) SetFocus(HWND());
  }
  // As in Windows, a window that looks different when disabled repaints itself on WM_ENABLE.
  SendMessage(hwnd, WM_ENABLE, fEnable ? TRUE : FALSE, 0);
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
  Window* w = WindowTable::Get().Find(hwnd);
  return w != nullptr && w->Enabled() ? TRUE : FALSE;
}
