// Windows and window classes: the table of live windows, their stacking order and geometry.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/region.h"
#include "windows.h"

namespace platform::user {

struct WindowClass {
  std::string name;
  UINT style = 0;
  WNDPROC proc = nullptr;
  HINSTANCE instance;
  HICON icon;
  HCURSOR cursor;
  HBRUSH background;
  int windowExtra = 0;
};

// What a window's class keeps for each of its windows beside what every window has: made by the
// class's procedure, freed with the window once it has handled WM_NCDESTROY.
struct WindowData {
  virtual ~WindowData() = default;
};

struct Window {
  HWND hwnd;
  std::shared_ptr<const WindowClass> cls;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  Rect rect;  // the whole window, screen pixels
  std::string text;
  HWND parent;  // child windows
  HWND owner;   // top-level windows owned by another
  HINSTANCE instance;
  WORD id = 0;
  std::vector<BYTE> extra;
  std::unique_ptr<WindowData> data;
  HMENU systemMenu;            // the window's own copy of the system menu; 0 while it has none
  std::vector<HWND> children;  // bottom to top
  Region update;               // screen pixels of the client area still to paint
  bool erase = false;          // the update region still needs WM_ERASEBKGND
  bool frameDirty = false;     // the non-client area needs WM_NCPAINT
  bool active = false;         // caption drawn active
  bool destroying = false;

  bool Visible() const { return (style & WS_VISIBLE) != 0; }
  bool Child() const { return (style & WS_CHILD) != 0; }
  bool Enabled() const { return (style & WS_DISABLED) == 0; }
};

// Frame widths of a window, from its styles.
struct FrameMetrics {
  int border = 0;   // each side
  int caption = 0;  // below the top border
};
FrameMetrics FrameOf(DWORD style, DWORD exStyle);

// The table of windows. All geometry is in screen pixels.
class WindowTable {
 public:
  static WindowTable& Get();

  Window* Find(HWND hwnd) const;
  // The window, then the parents it shows inside, up to its top-level window: the first for
  // which `found` holds; nullptr when none does.
  template <class Predicate>
  Window* FindUp(HWND hwnd, Predicate found) const {
    for (Window* w = Find(hwnd); w != nullptr; w = w->Child() ? Find(w->parent) : nullptr) {
      if (found(*w)) return w;
    }
    return nullptr;
  }
  Window& Add(Window w);
  void Remove(HWND hwnd);

  // Top-level windows, bottom to top.
  const std::vector<HWND>& TopLevels() const { return topLevels_; }
  void RaiseTopLevel(HWND hwnd);
  // Whether a top-level window stays above all others: it is topmost itself or owned by a
  // window that is.
  bool Topmost(const Window& w);

  // The client area of a window.
  Rect ClientRect(const Window& w) const;
  // Where the window may draw: its area, within its parents' client areas, less what windows
  // above it and its own children cover. `client` limits it to the client area.
  Region VisibleRegion(const Window& w, bool client);
  // Whether the window and all its parents are visible.
  bool ShownOnScreen(const Window& w);
  // The window that owns the pixel at (x, y), deepest child first; 0 when none.
  HWND WindowAt(int x, int y);

  // Marks the given screen area for repainting in every window that shows part of it.
  void InvalidateScreen(const Region& area);

  const std::vector<std::shared_ptr<WindowClass>>& Classes() const { return classes_; }
  std::vector<std::shared_ptr<WindowClass>>& Classes() { return classes_; }

  // The windows in painting order, each visible one once.
  std::vector<HWND> AllWindows() const;

 private:
  WORD NextHandle();
  void Cover(const Window& w, Region& region, bool sameLevelAbove);
  HWND ChildAt(const Window& parent, int x, int y);

  std::unordered_map<WORD, std::unique_ptr<Window>> slots_;
  std::vector<HWND> topLevels_;
  std::vector<std::shared_ptr<WindowClass>> classes_;
  WORD lastHandle_ = 0;
};

// The window's data if it is a T; nullptr for a window that is gone or keeps none or another.
template <class T>
T* FindData(HWND hwnd) {
  Window* w = WindowTable::Get().Find(hwnd);
  return w != nullptr ? dynamic_cast<T*>(w->data.get()) : nullptr;
}

// The window's data, a T made at the first call; nullptr for a window that is gone or keeps
// another.
template <class T>
T* DataOf(HWND hwnd) {
  Window* w = WindowTable::Get().Find(hwnd);
  if (w == nullptr) return nullptr;
  if (!w->data) w->data = std::make_unique<T>();
  return dynamic_cast<T*>(w->data.get());
}

// The top-level window that a window belongs to.
HWND TopLevelOf(HWND hwnd);
// Whether the window is `ancestor` or one of its child windows, at any depth.
bool IsWithin(HWND hwnd, HWND ancestor);

// Puts a top-level window above the others; what of it comes into view is drawn again.
void RaiseTopLevel(HWND hwnd);
// Tells the display what became of a top-level window: where it is, its title, whether it shows.
void TellDisplay(const Window& w);
// Someone other than the program (a window manager) moved a top-level window on the display: its
// top-left corner stands at (x, y) now. The window moves there as if moved by the program, and
// hears of it through WM_MOVE.
void MovedOnDisplay(HWND hwnd, int x, int y);

// A DC for the whole window, frame included, where the window shows.
HDC WindowFrameDC(HWND hwnd);

}  // namespace platform::user
