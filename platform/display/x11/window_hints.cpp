#include "display/x11/window_hints.h"

#include <X11/Xatom.h>

#include <vector>

namespace platform::display::x11 {
namespace {

void SetAtoms(::Display* display, Window window, Atom name, const std::vector<Atom>& values) {
  XChangeProperty(display, window, name, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(values.data()),
                  static_cast<int>(values.size()));
}

// _NET_WM_ICON: width, height, then the pixels as 0xAARRGGBB, each in a CARDINAL, which Xlib
// hands over as a long.
void SetIcon(::Display* display, Window window, Atom name, const ProgramIcon& icon) {
  if (icon.argb.empty()) return;
  std::vector<long> data = {icon.width, icon.height};
  data.insert(data.end(), icon.argb.begin(), icon.argb.end());
  XChangeProperty(display, window, name, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(data.data()),
                  static_cast<int>(data.size()));
}

}  // namespace

void SetManagerHints(const XConnection& connection, Window xid, const TopLevelWindow& window,
                     Window owner, const ProgramIcon& icon) {
  ::Display* display = connection.display();
  const Atoms& atoms = connection.atoms();
  // The manager's close becomes the window's Close command instead of the end of the connection.
  Atom protocols[] = {atoms.wmDeleteWindow};
  XSetWMProtocols(display, xid, protocols, 1);
  SetAtoms(display, xid, atoms.netWmWindowType,
           {window.dialog ? atoms.netWmWindowTypeDialog : atoms.netWmWindowTypeNormal});
  if (owner != None) {
    // An owned window stays above its owner and goes with it; the program has one entry in a
    // task bar, that of its unowned window.
    XSetTransientForHint(display, xid, owner);
    SetAtoms(display, xid, atoms.netWmState, {atoms.netWmStateSkipTaskbar});
  }
  SetIcon(display, xid, atoms.netWmIcon, icon);
}

}  // namespace platform::display::x11
