// Black override-redirect windows over whole X screens, made at once and mapped only when asked,
// so that covering the screens then costs one map and one raise each.
#pragma once

#include <optional>
#include <vector>

#include "display/x11/xlib.h"

namespace platform::display::x11 {

class ScreenCovers {
 public:
  // One window for every screen of `display` but `except` (none: for every screen).
  ScreenCovers(::Display* display, std::optional<int> except);
  ~ScreenCovers();
  ScreenCovers(const ScreenCovers&) = delete;
  ScreenCovers& operator=(const ScreenCovers&) = delete;

  // Maps the windows and raises them above everything; unmaps them.
  void Show();
  void Hide();
  bool shown() const { return shown_; }
  // The window over `screen`, which must be one that it covers.
  Window On(int screen) const;
  // Whether `window` is one of them.
  bool Holds(Window window) const;

 private:
  ::Display* display_;
  std::optional<int> except_;
  std::vector<Window> windows_;
  bool shown_ = false;
};

}  // namespace platform::display::x11
