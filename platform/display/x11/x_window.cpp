#include "display/x11/x_window.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <array>

#include "display/x11/code_page.h"
#include "display/x11/run_windows.h"
#include "display/x11/window_hints.h"

namespace platform::display::x11 {
namespace {

constexpr long kEventMask = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                            PointerMotionMask | ExposureMask | StructureNotifyMask |
                            FocusChangeMask | KeymapStateMask | PropertyChangeMask;

// The X protocol has no windows without area.
unsigned Extent(int pixels) { return static_cast<unsigned>(std::max(pixels, 1)); }

void SetProperty(::Display* display, Window window, Atom name, Atom type,
                 const std::string& value) {
  XChangeProperty(display, window, name, type, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(value.data()),
                  static_cast<int>(value.size()));
}

}  // namespace

XWindow::XWindow(XConnection& connection, const TopLevelWindow& window, Cursor cursor, Window owner,
                 const ProgramIcon& icon, Time userTime)
    : connection_(connection),
      state_(window),
      decoratedAnyway_(ManagerIgnoresDecorationHints(connection)),
      unmanaged_(window.topmost || decoratedAnyway_) {
  ::Display* display = connection.display();
  XSetWindowAttributes attributes{};
  // No background: what the server shows of a window before the first picture is the screen as
  // it was, not a flash of some colour; exposed parts are drawn from the framebuffer.
  attributes.background_pixmap = None;
  attributes.border_pixel = 0;
  attributes.override_redirect = unmanaged_;
  attributes.event_mask = kEventMask;
  attributes.cursor = cursor;
  const Rect& b = window.bounds;
  xid_ = XCreateWindow(
      display, connection.root(), b.left + connection.originX(), b.top + connection.originY(),
      Extent(b.Width()), Extent(b.Height()), 0, CopyFromParent, InputOutput, CopyFromParent,
      CWBackPixmap | CWBorderPixel | CWOverrideRedirect | CWEventMask | CWCursor, &attributes);
  XWMHints hints{};
  hints.flags = InputHint | StateHint;
  hints.input = True;
  hints.initial_state = NormalState;
  XSetWMHints(display, xid_, &hints);
  SetTitle(window.title);
  SetClass(window.className);
  SetManagerHints(connection, xid_, window, owner, icon);
  // A window that the user's action opens may take the focus from the one in use; before the
  // first action, nothing says so.
  if (userTime != CurrentTime) SetUserTime(userTime);
  if (!unmanaged_) SetManaged(true);
  if (connection.runner() != 0) MarkRun(display, xid_, connection.runner());
}

XWindow::~XWindow() { XDestroyWindow(connection_.display(), xid_); }

bool XWindow::Update(const TopLevelWindow& window) {
  ::Display* display = connection_.display();
  if (const bool unmanaged = window.topmost || decoratedAnyway_; unmanaged != unmanaged_) {
    // Override-redirect takes effect when a window is mapped.
    if (mapped_) XWithdrawWindow(display, xid_, connection_.screen());
    mapped_ = viewable_ = false;
    unmanaged_ = unmanaged;
    XSetWindowAttributes attributes{};
    attributes.override_redirect = unmanaged_;
    XChangeWindowAttributes(display, xid_, CWOverrideRedirect, &attributes);
    SetManaged(!unmanaged_);
  }
  if (window.bounds != state_.bounds) {
    const Rect& b = window.bounds;
    if (!unmanaged_) SetSizeHints(b);
    XMoveResizeWindow(display, xid_, b.left + connection_.originX(), b.top + connection_.originY(),
                      Extent(b.Width()), Extent(b.Height()));
  }
  if (window.title != state_.title) SetTitle(window.title);
  if (window.className != state_.className) SetClass(window.className);
  state_ = window;

  const bool shown = window.visible && !window.bounds.Empty();
  if (shown == mapped_) return false;
  mapped_ = shown;
  if (!shown) {
    XWithdrawWindow(display, xid_, connection_.screen());
    viewable_ = false;
    return false;
  }
  XMapWindow(display, xid_);
  // The server maps an override-redirect window at once; a managed one when the window manager
  // lets it (MapNotify).
  if (unmanaged_) viewable_ = true;
  return true;
}

void XWindow::SetCursor(Cursor cursor) {
  if (cursor == None) {
    XUndefineCursor(connection_.display(), xid_);
  } else {
    XDefineCursor(connection_.display(), xid_, cursor);
  }
}

void XWindow::SetUserTime(Time time) {
  const long value = static_cast<long>(time);
  XChangeProperty(connection_.display(), xid_, connection_.atoms().netWmUserTime, XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(&value), 1);
}

void XWindow::Placed(int x, int y) {
  state_.bounds = state_.bounds.Offset(x - state_.bounds.left, y - state_.bounds.top);
}

void XWindow::SetTitle(const std::string& title) {
  ::Display* display = connection_.display();
  SetProperty(display, xid_, XA_WM_NAME, XA_STRING, Latin1FromAnsi(title));
  SetProperty(display, xid_, connection_.atoms().netWmName, connection_.atoms().utf8String,
              Utf8FromAnsi(title));
}

void XWindow::SetClass(const std::string& className) {
  std::string instance = "quarbel";
  std::string windowClass = Latin1FromAnsi(className);
  XClassHint hint{instance.data(), windowClass.data()};
  XSetClassHint(connection_.display(), xid_, &hint);
}

void XWindow::SetManaged(bool managed) {
  ::Display* display = connection_.display();
  const Atom motif = connection_.atoms().motifWmHints;
  if (!managed) {
    XDeleteProperty(display, xid_, motif);
    XDeleteProperty(display, xid_, XA_WM_NORMAL_HINTS);
    return;
  }
  // _MOTIF_WM_HINTS: flags (decorations given), functions, decorations (none), input mode, status.
  const std::array<long, 5> noDecorations = {2, 0, 0, 0, 0};
  XChangeProperty(display, xid_, motif, motif, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(noDecorations.data()),
                  noDecorations.size());
  SetSizeHints(state_.bounds);
}

void XWindow::SetSizeHints(const Rect& bounds) {
  XSizeHints hints{};
  // Static gravity: the position is that of the window itself, not of a frame that the manager
  // may put around it.
  hints.flags = USPosition | PPosition | PSize | PMinSize | PMaxSize | PWinGravity;
  hints.win_gravity = StaticGravity;
  hints.x = bounds.left + connection_.originX();
  hints.y = bounds.top + connection_.originY();
  hints.width = hints.min_width = hints.max_width = static_cast<int>(Extent(bounds.Width()));
  hints.height = hints.min_height = hints.max_height = static_cast<int>(Extent(bounds.Height()));
  XSetWMNormalHints(connection_.display(), xid_, &hints);
}

}  // namespace platform::display::x11
