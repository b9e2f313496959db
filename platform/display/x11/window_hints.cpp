#include "display/x11/window_hints.h"

#include <X11/Xatom.h>

#include <optional>
#include <vector>

#include "display/x11/window_property.h"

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

bool HasProperty(::Display* display, Window window, Atom name) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  XGetWindowProperty(display, window, name, 0, 0, False, AnyPropertyType, &type, &format, &count,
                     &after, &data);
  if (data != nullptr) XFree(data);
  return type != None;
}

}  // namespace

bool ManagerIgnoresDecorationHints(const XConnection& connection) {
  ::Display* display = connection.display();
  const Window root = connection.root();
  XWindowAttributes attributes{};
  // A window manager is the one client that redirects the root's children.
  if (!XGetWindowAttributes(display, root, &attributes) ||
      (attributes.all_event_masks & SubstructureRedirectMask) == 0) {
    return false;
  }
  // A manager of the extended hints names a window of its own that names itself; one of Motif's
  // says so on the root. An atom that nobody made is on no window.
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check != None) {
    const std::optional<unsigned long> support = PropertyValue(display, root, check, XA_WINDOW);
    if (support && PropertyValue(display, *support, check, XA_WINDOW) == support) return false;
  }
  const Atom motif = XInternAtom(display, "_MOTIF_WM_INFO", True);
  return motif == None || !HasProperty(display, root, motif);
}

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
