// The keyboard and the pointer held on a root window, the pointer confined to its screen: what a
// saver, and the guardian of a protected one, hold so that no other program gets input.
#pragma once

#include <optional>
#include <string>

#include "display/x11/xlib.h"

namespace platform::display::x11 {

// Why grabs on this X display would keep nothing from other programs: it belongs to a Wayland
// session, whose compositor gets input whatever an X program holds; nullopt when they would.
std::optional<std::string> WaylandHoldsInput();

class InputGrabs {
 public:
  // `ownerEvents`: the holder's own windows get their input as usual; `cursor` None: the root
  // window's.
  InputGrabs(::Display* display, Window root, bool ownerEvents, unsigned pointerEvents,
             Cursor cursor)
      : display_(display),
        root_(root),
        ownerEvents_(ownerEvents),
        pointerEvents_(pointerEvents),
        cursor_(cursor) {}

  // Asks once more for whichever of the two is not held yet; true when both are.
  bool Try();
  void Release();

  bool keyboard() const { return keyboard_; }
  bool pointer() const { return pointer_; }
  bool Both() const { return keyboard_ && pointer_; }
  bool Any() const { return keyboard_ || pointer_; }

 private:
  ::Display* display_;
  Window root_;
  bool ownerEvents_;
  unsigned pointerEvents_;
  Cursor cursor_;
  bool keyboard_ = false;
  bool pointer_ = false;
};

}  // namespace platform::display::x11
