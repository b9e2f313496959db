/*
 * Keeps the live windows by handle, with a bottom-to-top list of the top-level windows and one in
 * each parent for its children, and works out from these orders what shows where. VisibleRegion
 * takes away from a window what lies above it, and WindowAt walks the same lists from the top
 * down. InvalidateScreen turns a screen area into update regions and flags on the windows that
 * show part of it. The lists hold handles, not pointers, so a window is looked up through Find at
 * each use.
 */
#include <algorithm>

#include "display/display.h"
#include "user/controls.h"
#include "user/user_state.h"
#include "user/window.h"

namespace platform::user {

FrameMetrics FrameOf(DWORD style, DWORD exStyle) {
  FrameMetrics f;
  if ((style & WS_THICKFRAME) != 0) {
    f.border = GetSystemMetrics(SM_CXFRAME);
  } else if ((exStyle & WS_EX_DLGMODALFRAME) != 0 || (style & WS_CAPTION) == WS_DLGFRAME) {
    // DS_MODALFRAME is a dialog template's: the dialog manager makes it WS_EX_DLGMODALFRAME. In
    // a control's style the same bit means something else (SS_NOPREFIX, ES_AUTOHSCROLL).
    f.border = GetSystemMetrics(SM_CXDLGFRAME);
  } else if ((style & WS_BORDER) != 0) {
    f.border = GetSystemMetrics(SM_CXBORDER);
  }
  // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so both bits must be set: a plain border or
  // a dialog frame alone gets no caption.
  if ((style & WS_CAPTION) == WS_CAPTION) f.caption = GetSystemMetrics(SM_CYCAPTION) - 1;
  return f;
}

WindowTable& WindowTable::Get() { return UserState::Current().windows; }

Window* WindowTable::Find(HWND hwnd) const {
  if (!hwnd) return nullptr;
  auto it = slots_.find(hwnd.value);
  return it == slots_.end() ? nullptr : it->second.get();
}

WORD WindowTable::NextHandle() {
  for (int tries = 0; tries < 0x8000; ++tries) {
    // Handles are even and not 0: after 0xFFFE the sum wraps to 0 and 2 comes next. 0x8000 steps
    // pass over all even values, so 0 is returned only when each of them is taken.
    lastHandle_ = static_cast<WORD>(lastHandle_ + 2);
    if (lastHandle_ == 0) lastHandle_ = 2;
    if (!slots_.contains(lastHandle_)) return lastHandle_;
  }
  return 0;
}

Window& WindowTable::Add(Window w) {
  w.hwnd = HWND(NextHandle());
  auto owned = std::make_unique<Window>(std::move(w));
  // The window lives on the heap, so this reference stays good when the map grows.
  Window& ref = *owned;
  slots_[ref.hwnd.value] = std::move(owned);
  if (Window* parent = ref.Child() ? Find(ref.parent) : nullptr) {
    parent->children.push_back(ref.hwnd);
  } else {
    topLevels_.push_back(ref.hwnd);
  }
  return ref;
}

void WindowTable::Remove(HWND hwnd) {
  Window* w = Find(hwnd);
  if (w == nullptr) return;
  auto drop = [hwnd](std::vector<HWND>& list) { std::erase(list, hwnd); };
  if (Window* parent = w->Child() ? Find(w->parent) : nullptr) drop(parent->children);
  // Add puts a child without a live parent among the top-level windows, so this list is searched
  // for child windows too.
  drop(topLevels_);
  slots_.erase(hwnd.value);
}

bool WindowTable::Topmost(const Window& w) {
  for (const Window* cur = &w; cur != nullptr; cur = Find(cur->owner)) {
    if ((cur->exStyle & WS_EX_TOPMOST) != 0) return true;
  }
  return false;
}

void WindowTable::RaiseTopLevel(HWND hwnd) {
  auto it = std::find(topLevels_.begin(), topLevels_.end(), hwnd);
  if (it == topLevels_.end()) return;
  topLevels_.erase(it);
  // Topmost windows stay above the others.
  auto pos = topLevels_.end();
  Window* w = Find(hwnd);
  // A window that is not topmost goes just below the first topmost one: with A, B and a topmost T,
  // raising A gives B, A, T.
  if (w != nullptr && !Topmost(*w)) {
    pos = std::find_if(topLevels_.begin(), topLevels_.end(), [this](HWND other) {
      Window* o = Find(other);
      return o != nullptr && Topmost(*o);
    });
  }
  topLevels_.insert(pos, hwnd);
}

Rect WindowTable::ClientRect(const Window& w) const {
  FrameMetrics f = FrameOf(w.style, w.exStyle);
  Rect r = w.rect;
  r.left += f.border;
  r.right -= f.border;
  r.top += f.border + f.caption;
  r.bottom -= f.border;
  // A window smaller than its frame gets an empty client area, not a reversed one: from 0 to 3
  // with borders of 4, left is 4 and right -1, which becomes 4.
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

bool WindowTable::ShownOnScreen(const Window& w) {
  // Searches upwards for a hidden window; finding none means that the whole chain is visible.
  return FindUp(w.hwnd, [](const Window& up) { return !up.Visible(); }) == nullptr;
}

// Cuts away the siblings above the window, clips to the parent's client area, then does the same
// for the parent, up to the top level. So a window lying over a distant ancestor also covers the
// child.
void WindowTable::Cover(const Window& w, Region& region, bool sameLevelAbove) {
  const std::vector<HWND>* siblings = &topLevels_;
  if (Window* parent = w.Child() ? Find(w.parent) : nullptr) siblings = &parent->children;
  auto it = std::find(siblings->begin(), siblings->end(), w.hwnd);
  if (sameLevelAbove && it != siblings->end()) {
    for (auto above = it + 1; above != siblings->end(); ++above) {
      Window* s = Find(*above);
      if (s != nullptr && s->Visible()) region = region.Subtract(s->rect);
    }
  }
  if (Window* parent = w.Child() ? Find(w.parent) : nullptr) {
    region = region.Intersect(ClientRect(*parent));
    Cover(*parent, region, true);
  }
}

Region WindowTable::VisibleRegion(const Window& w, bool client) {
  if (!ShownOnScreen(w)) return Region();
  Region region(client ? ClientRect(w) : w.rect);
  for (HWND c : w.children) {
    Window* child = Find(c);
    if (child != nullptr && child->Visible()) region = region.Subtract(child->rect);
  }
  Cover(w, region, true);
  return region;
}

HWND WindowTable::ChildAt(const Window& parent, int x, int y) {
  // A point on the frame belongs to the window itself: children show only within the client area,
  // even where their rectangles reach beyond it.
  if (!ClientRect(parent).Contains(x, y)) return parent.hwnd;
  for (auto it = parent.children.rbegin(); it != parent.children.rend(); ++it) {
    Window* c = Find(*it);
    if (c != nullptr && c->Visible() && c->rect.Contains(x, y)) return ChildAt(*c, x, y);
  }
  return parent.hwnd;
}

HWND WindowTable::WindowAt(int x, int y) {
  for (auto it = topLevels_.rbegin(); it != topLevels_.rend(); ++it) {
    Window* w = Find(*it);
    if (w != nullptr && w->Visible() && w->rect.Contains(x, y)) return ChildAt(*w, x, y);
  }
  return HWND();
}

std::vector<HWND> WindowTable::AllWindows() const {
  std::vector<HWND> out;
  // The lambda gets itself as a parameter because it cannot call itself by name. Parents come
  // before their children; hidden windows are listed too, and InvalidateScreen drops them because
  // their visible region is empty.
  auto walk = [&](auto& self, HWND h) -> void {
    out.push_back(h);
    Window* w = Find(h);
    if (w == nullptr) return;
    for (HWND c : w->children) self(self, c);
  };
  for (HWND h : topLevels_) walk(walk, h);
  return out;
}

void WindowTable::InvalidateScreen(const Region& area) {
  for (HWND h : AllWindows()) {
    Window* w = Find(h);
    if (w == nullptr) continue;
    Region visible = VisibleRegion(*w, false).Intersect(area);
    if (visible.Empty()) continue;
    Region client = visible.Intersect(ClientRect(*w));
    if (!client.Empty()) {
      for (const Rect& r : client.Rects()) w->update = w->update.Unite(r);
      w->erase = true;
    }
    // What shows outside the client area is frame, which is painted through WM_NCPAINT and not
    // through the update region.
    if (!visible.Subtract(ClientRect(*w)).Empty()) w->frameDirty = true;
  }
}

void TellDisplay(const Window& w) {
  // The display hears of top-level windows only; child windows are drawn inside them.
  if (w.Child()) return;
  const std::string className = w.cls ? w.cls->name : std::string();
  UserState::Current().display.UpdateWindow(
      display::TopLevelWindow{.id = w.hwnd.value,
                              .bounds = w.rect,
                              .title = w.text,
                              .className = className,
                              .visible = w.Visible(),
                              .topmost = WindowTable::Get().Topmost(w),
                              .wantsFocus = w.active,
                              .owner = w.owner.value,
                              .dialog = className == kDialogClass});
}

HWND TopLevelOf(HWND hwnd) {
  // A child whose chain of parents is broken reaches no top-level window, and the result is 0.
  Window* w = WindowTable::Get().FindUp(hwnd, [](const Window& up) { return !up.Child(); });
  return w != nullptr ? w->hwnd : HWND();
}

bool IsWithin(HWND hwnd, HWND ancestor) {
  return WindowTable::Get().FindUp(hwnd, [&](const Window& up) { return up.hwnd == ancestor; }) !=
         nullptr;
}

}  // namespace platform::user
