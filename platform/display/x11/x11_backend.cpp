/*
 * Turns X events into the program's input, and the program's framebuffer into pixels on its X
 * windows. WaitForInput drives the first: ReadEvents passes what the connection and the guardian's
 * link hold through Handle, which collects input in queued_ and areas to redraw in exposed_.
 * Present drives the second through Show, which also redraws exposed areas from the same image.
 * Positions on the screen count from the connection's origin, so root coordinates are shifted by
 * it on the way in and out.
 */
#include "display/x11/x11_backend.h"

#include <X11/XKBlib.h>

#include <tuple>

#include "display/x11/forwarded_input.h"
#include "display/x11/monitors.h"
#include "display/x11/run_windows.h"
#include "display/x11/window_places.h"

namespace platform::display::x11 {

// Members are built in the order of their declaration in the class, so connection_ and clock_
// exist before the parts that are handed them, and connection_ is destroyed after all of those.
X11Backend::X11Backend(std::unique_ptr<XConnection> connection, std::optional<int> guardianLink,
                       MonitorPlan monitors)
    : connection_(std::move(connection)),
      image_(*connection_),
      otherScreens_(connection_->display(), connection_->screen()),
      windows_(*connection_),
      focus_(*connection_),
      grabs_(*connection_, clock_),
      guardian_(guardianLink),
      monitors_(std::move(monitors)) {
  // A held key then comes as repeated key presses, without a release before each.
  Bool detectable = False;
  XkbSetDetectableAutoRepeat(connection_->display(), True, &detectable);
  // Windows of other programs that appear or move above the saver's are put back below.
  XSelectInput(connection_->display(), connection_->root(), SubstructureNotifyMask);
  // The saver starts again when the monitors are others than those it was started for.
  if (!monitors_.layout.empty() && FollowMonitors(connection_->display(), connection_->root()) &&
      ReadMonitors(connection_->display(), connection_->screen()) != monitors_.layout) {
    // Only the status is set here; the first WaitForInput sees it and returns false.
    endStatus_ = kStatusMonitorsChanged;
  }
  if (ServerSurfaces::Possible(*connection_, image_)) {
    surfaces_.emplace(*connection_, image_, windows_);
  }
}

X11Backend::~X11Backend() = default;

void X11Backend::CaptureScreen(std::uint32_t* pixels) {
  image_.ReadScreen();
  image_.CopyOut(pixels);
}

void X11Backend::Present(const std::uint32_t* pixels, const Rect& changed) {
  // Clipped to the screen so that nothing outside the image is copied or shown: a change from x =
  // -10 to 50 becomes 0 to 50.
  const Rect part = changed.Intersect({0, 0, Width(), Height()});
  if (part.Empty()) return;
  // A framebuffer that lives in the image is shown as it stands.
  if (pixels != image_.Direct()) image_.CopyIn(pixels, part);
  Show(part);
  XFlush(connection_->display());
}

// Areas are in screen coordinates, while an X window counts from its own corner, hence the corner
// passed along. For r from (0, 0) to (200, 100) and a window whose corner is at (100, 50) and
// which reaches beyond r, the part from (100, 50) to (200, 100) is shown.
void X11Backend::Show(const Rect& r) {
  const Region inImage = surfaces_ ? surfaces_->InImage(r) : Region(r);
  for (const auto& window : windows_) {
    if (!window->mapped()) continue;
    const Rect& bounds = window->state().bounds;
    const Region parts = inImage.Intersect(bounds);
    for (const Rect& part : parts.Rects()) {
      image_.Show(window->xid(), part, bounds.left, bounds.top);
    }
  }
}

void X11Backend::KeepDrawn(const XWindow& window) {
  if (surfaces_) surfaces_->SyncScreen(Region(window.state().bounds));
}

void X11Backend::UpdateWindow(const TopLevelWindow& window) {
  XWindow* x = windows_.Find(window.id);
  // Taken before Create and Update, after which the state may hold the new wish. It is false for a
  // window not yet made, so a new window that wants the focus counts as starting to want it.
  const bool wantedFocus = x != nullptr && x->state().wantsFocus;
  if (x == nullptr) x = &windows_.Create(window, focus_.userTime());
  const TopLevelWindow& was = x->state();
  // What the server drew must be read back while the window still stands at its old place, so this
  // comes before Update.
  if (x->mapped() && (was.bounds != window.bounds || !window.visible)) KeepDrawn(*x);
  const bool mappedNow = x->Update(window);
  if (x->mapped()) {
    // A window takes the focus, and comes above the program's other windows, when it appears
    // wanting it or starts wanting it; saver windows are put back above everything whenever
    // they change.
    const bool activated = window.wantsFocus && (mappedNow || !wantedFocus);
    // A shown window that already wanted the focus and merely moves is neither mapped now nor
    // activated, so it keeps its place in the order. A topmost one is still restacked, in the
    // unchanged order.
    if (mappedNow || activated) windows_.MoveToTop(*x);
    if (mappedNow || activated || window.topmost) windows_.Restack();
    if (activated) focus_.Focus(*x);
  } else {
    focus_.Hidden(window.id);
  }
  CoverOtherScreens();
  XFlush(connection_->display());
}

void X11Backend::DestroyWindow(std::uint32_t id) {
  const XWindow* window = windows_.Find(id);
  if (window == nullptr) return;
  // Both the focus and the reading back need the window, and Destroy frees it, so they come first;
  // the pointer is invalid after that.
  focus_.Destroyed(*window);
  if (window->mapped()) KeepDrawn(*window);
  windows_.Destroy(id);
  CoverOtherScreens();
  XFlush(connection_->display());
}

void X11Backend::CoverOtherScreens() {
  const bool saverShown = windows_.SaverShown();
  // Called after every update or destruction, so it acts only when the covers' state differs from
  // what is needed.
  if (saverShown && !otherScreens_.shown()) otherScreens_.Show();
  if (!saverShown && otherScreens_.shown()) otherScreens_.Hide();
}

void X11Backend::GrabInput() {
  if (!guardian_ && monitors_.takesInput) grabs_.Want();
}

bool X11Backend::LockInput(std::string& error) {
  // With a guardian the input counts as locked already: no grab is tried and error stays
  // untouched.
  return guardian_.has_value() || grabs_.Lock(error);
}

void X11Backend::GetCursorPos(int& x, int& y) {
  Window root = None;
  Window child = None;
  int rootX = 0;
  int rootY = 0;
  int windowX = 0;
  int windowY = 0;
  unsigned mask = 0;
  // The query fails when the pointer is on another X screen; x and y then keep the caller's
  // values.
  if (XQueryPointer(connection_->display(), connection_->root(), &root, &child, &rootX, &rootY,
                    &windowX, &windowY, &mask)) {
    x = rootX - connection_->originX();
    y = rootY - connection_->originY();
  }
}

void X11Backend::SetCursorPos(int x, int y) {
  XWarpPointer(connection_->display(), None, connection_->root(), 0, 0, 0, 0,
               x + connection_->originX(), y + connection_->originY());
  XFlush(connection_->display());
}

void X11Backend::ShowCursor(bool visible) {
  windows_.HideCursor(!visible);
  XFlush(connection_->display());
}

bool X11Backend::WaitForInput(std::optional<std::uint32_t> deadline,
                              std::vector<InputEvent>& events) {
  for (;;) {
    ReadEvents();
    // Checked before the queue, so input read in this round is not delivered once the end has
    // come. A lost connection needs no status set, since endStatus_ starts as kStatusDisplayLost.
    if (connection_->Lost() || endStatus_ == kStatusMonitorsChanged) return false;
    std::optional<std::uint32_t> wake = deadline;
    // The wake time may lie before the deadline, to keep the server's saver off in time. It ends
    // the sleep, not the wait: with a deadline of 5000 and a wake at 3000, the loop goes round at
    // 3000 and sleeps again.
    if (windows_.SaverShown()) {
      wake = Earlier(wake, serverSaver_.KeepOff(connection_->display(), clock_.Now()));
    }
    if (!queued_.empty()) {
      events.insert(events.end(), queued_.begin(), queued_.end());
      queued_.clear();
      return true;
    }
    // Reaching the deadline is a success without events; false is kept for the end of the display.
    if (clock_.Until(deadline) == 0) return true;
    connection_->Await(clock_.Until(Earlier(wake, grabs_.RetryDue())), guardian_.value_or(-1));
  }
}

void X11Backend::ReadEvents() {
  ::Display* display = connection_->display();
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    Handle(event);
  }
  if (guardian_) ReadGuardian();
  // Asked once after the whole batch, not at each focus event, so the report follows the input
  // read in this round.
  if (const std::optional<InputEvent> focus = focus_.Report()) Queue(*focus);
  if (!exposed_.Empty()) {
    Show(exposed_);
    exposed_ = {};
  }
}

// A change of one of the program's windows can be told twice, to the window itself and to the
// root. The window that the event was reported to, held in xany.window, tells the two apart, and
// only the first kind reaches the switch in Handle.
bool X11Backend::AboutAnotherWindow(const XEvent& event) const {
  switch (event.type) {
    case MapNotify:
    case UnmapNotify:
    case ConfigureNotify:
    case CirculateNotify:
    case CreateNotify:
    case DestroyNotify:
    case ReparentNotify:
    case GravityNotify:
      // Told of a window on the root window's behalf, not on the window's own.
      return event.xany.window == connection_->root();
  }
  return false;
}

bool X11Backend::OfThisRun(const XEvent& event, Window changed) const {
  // A window that is mapped is put below all the same: the other savers come above the covers
  // again when a saver of the run that was started again shows its windows. Raising one's own
  // windows tells of no mapping, so nothing goes back and forth.
  return connection_->runner() != 0 && event.type != MapNotify &&
         OfRun(connection_->display(), changed, connection_->runner());
}

void X11Backend::ReadGuardian() {
  bool gone = false;
  while (std::optional<XEvent> event =
             ReceiveInput(*guardian_, connection_->display(), connection_->root(), gone)) {
    Handle(*event);
  }
  // Looked at after the loop, so that input handed over before the guardian went is still handled.
  // From then on GrabInput and LockInput use the backend's own grabs.
  if (gone) {
    guardian_.reset();
    grabs_.Want();
  }
}

void X11Backend::Handle(XEvent& event) {
  if (AboutAnotherWindow(event)) {
    const Window changed = event.type == MapNotify         ? event.xmap.window
                           : event.type == ConfigureNotify ? event.xconfigure.window
                           : event.type == CirculateNotify ? event.xcirculate.window
                                                           : None;
    // Only mapping, configuring and circulating can bring a foreign window above the saver; for
    // other changes the window stays None and nothing is restacked. The program's own windows are
    // left out, so that its restacking does not set off another.
    if (changed != None && windows_.FindX(changed) == nullptr && windows_.SaverShown() &&
        !OfThisRun(event, changed)) {
      windows_.Restack();
    }
    return;
  }
  // A notice that leaves the layout equal to the one at the start does not end the saver; the
  // event then goes on to the switch.
  if (!monitors_.layout.empty() && MonitorsChanged(connection_->display(), event) &&
      ReadMonitors(connection_->display(), connection_->screen()) != monitors_.layout) {
    endStatus_ = kStatusMonitorsChanged;
    return;
  }
  switch (event.type) {
    case KeyPress:
    case KeyRelease: {
      XKeyEvent& key = event.xkey;
      if (key.type == KeyPress) UserActed(key.window, key.time);
      InputEvent typed = input_.Key(key);
      // The subtraction takes root coordinates to the program's: a root x of 2020 with an origin
      // of 1920 gives 100.
      typed.x -= connection_->originX();
      typed.y -= connection_->originY();
      typed.window = windows_.IdOf(key.window);
      Queue(typed);
      break;
    }
    case ButtonPress:
    case ButtonRelease: {
      const XButtonEvent& b = event.xbutton;
      // A button without a translation is dropped whole, and does not count as an act of the user
      // either.
      if (const std::optional<InputEvent> button = input_.Button(b)) {
        if (b.type == ButtonPress) UserActed(b.window, b.time);
        Queue(At(*button, b.window, b.x, b.y, b.x_root, b.y_root));
      }
      break;
    }
    case MotionNotify: {
      const XMotionEvent& m = event.xmotion;
      Queue(At(input_.Motion(m), m.window, m.x, m.y, m.x_root, m.y_root));
      break;
    }
    case FocusIn:
    case FocusOut:
      if (const XWindow* window = windows_.FindX(event.xfocus.window)) {
        focus_.Changed(event.xfocus, *window);
      }
      break;
    case KeymapNotify:
      // It names no window: it follows a FocusIn, which only the program's windows ask for.
      Queue(input_.Keymap(event.xkeymap));
      break;
    case Expose:
      if (const XWindow* window = windows_.FindX(event.xexpose.window)) {
        const XExposeEvent& e = event.xexpose;
        const Rect part{e.x, e.y, e.x + e.width, e.y + e.height};
        // Several exposures grow into one rectangle, shown once after the batch: (0, 0) to (10,
        // 10) and (90, 90) to (100, 100) give (0, 0) to (100, 100).
        exposed_ =
            exposed_.Union(part.Offset(window->state().bounds.left, window->state().bounds.top));
      }
      break;
    case MapNotify:
      if (XWindow* window = windows_.FindX(event.xmap.window)) {
        window->SetViewable(true);
        focus_.Mapped(*window);
      }
      break;
    case UnmapNotify:
      if (XWindow* window = windows_.FindX(event.xunmap.window)) {
        window->SetViewable(false);
        focus_.Unmapped(*window);
      }
      break;
    case ConfigureNotify:
      if (XWindow* window = windows_.FindX(event.xconfigure.window)) {
        if (const auto moved = Configured(*connection_, *window, event.xconfigure)) Queue(*moved);
      }
      break;
    case ReparentNotify:
      if (XWindow* window = windows_.FindX(event.xreparent.window)) {
        if (const auto moved = Reparented(*connection_, *window)) Queue(*moved);
      }
      break;
    case ClientMessage:
      if (const XWindow* window = windows_.FindX(event.xclient.window)) {
        if (const auto close = CloseAsked(connection_->atoms(), *window, event.xclient)) {
          Queue(*close);
        }
      }
      break;
    case MappingNotify:
      // Xlib caches the keyboard mapping; without this, later keys would be looked up in the old
      // one.
      XRefreshKeyboardMapping(&event.xmapping);
      break;
  }
}

// The time is kept for windows created later, which get it through focus_.userTime(), and written
// on the window acted in, if it is the program's.
void X11Backend::UserActed(Window xid, Time time) {
  focus_.UserActed(time);
  if (XWindow* window = windows_.FindX(xid)) window->SetUserTime(time);
}

InputEvent X11Backend::At(InputEvent event, Window xid, int x, int y, int rootX, int rootY) const {
  std::tie(event.x, event.y) = windows_.OnScreen(xid, x, y, rootX, rootY);
  event.window = windows_.IdOf(xid);
  return event;
}

void X11Backend::Queue(InputEvent event) {
  // Like Windows, one movement stands for all those since the last input was read; so does one
  // place of a window that the manager drags.
  const bool replaces =
      event.kind == InputEvent::Kind::MouseMove || event.kind == InputEvent::Kind::Moved;
  // Only the last entry is compared, which keeps the order around other input: move, press, move,
  // move becomes move, press, move. Movements in different windows also stay apart.
  if (replaces && !queued_.empty() && queued_.back().kind == event.kind &&
      queued_.back().window == event.window) {
    queued_.back() = event;
    return;
  }
  queued_.push_back(event);
}

}  // namespace platform::display::x11
