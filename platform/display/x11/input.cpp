#include <algorithm>
#include <array>

#include "display/x11/x11_backend.h"
#include "display/xkb/keymap.h"

namespace platform::display::x11 {

bool X11Backend::WaitForInput(std::optional<std::uint32_t> deadline,
                              std::vector<InputEvent>& events) {
  for (;;) {
    ReadEvents();
    if (connection_->Lost()) return false;
    if (!queued_.empty()) {
      events.insert(events.end(), queued_.begin(), queued_.end());
      queued_.clear();
      return true;
    }
    int timeout = -1;
    if (deadline) {
      const auto left = static_cast<std::int32_t>(*deadline - Now());
      if (left <= 0) return true;
      timeout = left;
    }
    if (const std::optional<std::uint32_t> retry = GrabRetryDue()) {
      const int untilRetry = std::max(static_cast<std::int32_t>(*retry - Now()), 0);
      timeout = timeout < 0 ? untilRetry : std::min(timeout, untilRetry);
    }
    connection_->Await(timeout);
  }
}

void X11Backend::ReadEvents() {
  ::Display* display = connection_->display();
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    Handle(event);
  }
  ReportFocus();
  if (!exposed_.Empty()) {
    Show(exposed_);
    exposed_ = {};
  }
}

void X11Backend::Handle(XEvent& event) {
  switch (event.type) {
    case KeyPress:
    case KeyRelease:
      HandleKey(event.xkey);
      break;
    case ButtonPress:
    case ButtonRelease: {
      const XButtonEvent& b = event.xbutton;
      // X numbers the buttons left, middle, right; 4 to 7 are the wheel's.
      constexpr std::array<int, 3> kButtons = {0, 2, 1};
      if (b.button < Button1 || b.button > Button3) break;
      if (b.type == ButtonPress) UserActed(b.window, b.time);
      TrackModifiers(b.state);
      const auto [x, y] = OnScreen(b.window, b.x, b.y, b.x_root, b.y_root);
      Queue({.kind =
                 b.type == ButtonPress ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp,
             .button = kButtons[b.button - Button1],
             .x = x,
             .y = y,
             .window = IdOf(b.window)});
      break;
    }
    case MotionNotify: {
      const XMotionEvent& m = event.xmotion;
      TrackModifiers(m.state);
      const auto [x, y] = OnScreen(m.window, m.x, m.y, m.x_root, m.y_root);
      Queue({.kind = InputEvent::Kind::MouseMove, .x = x, .y = y, .window = IdOf(m.window)});
      break;
    }
    case FocusIn:
    case FocusOut:
      HandleFocus(event.xfocus);
      break;
    case Expose:
      if (const XWindow* window = FindX(event.xexpose.window)) {
        const XExposeEvent& e = event.xexpose;
        const Rect part{e.x, e.y, e.x + e.width, e.y + e.height};
        exposed_ =
            exposed_.Union(part.Offset(window->state().bounds.left, window->state().bounds.top));
      }
      break;
    case MapNotify:
      if (XWindow* window = FindX(event.xmap.window)) {
        window->SetViewable(true);
        if (focusWanted_ == window->state().id) Focus(*window);
      }
      break;
    case UnmapNotify:
      if (XWindow* window = FindX(event.xunmap.window)) {
        window->SetViewable(false);
        // Unmapped by a window manager that takes it into a frame, the window loses the focus;
        // the active window asks for it again when it is mapped there.
        if (window->mapped() && window->state().wantsFocus) focusWanted_ = window->state().id;
      }
      break;
    case ConfigureNotify:
      HandleConfigure(event.xconfigure);
      break;
    case ReparentNotify:
      HandleReparent(event.xreparent);
      break;
    case ClientMessage:
      HandleClientMessage(event.xclient);
      break;
    case MappingNotify:
      XRefreshKeyboardMapping(&event.xmapping);
      break;
  }
}

void X11Backend::HandleKey(XKeyEvent& key) {
  const bool down = key.type == KeyPress;
  KeySym typed = NoSymbol;
  std::array<char, 8> text{};
  XLookupString(&key, text.data(), text.size(), &typed, nullptr);
  const KeySym base = XLookupKeysym(&key, 0);
  InputEvent event{.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp,
                   .vk = xkb::VirtualKey(base, typed),
                   .x = key.x_root,
                   .y = key.y_root,
                   .window = IdOf(key.window)};
  const unsigned code = key.keycode & 0xFF;
  if (down) {
    UserActed(key.window, key.time);
    event.ch = xkb::KeyCharacter(typed, (key.state & ControlMask) != 0);
    event.repeat = keysDown_[code];
  }
  keysDown_[code] = down;
  // The state is the one before this event: a modifier key changes it itself. AltGr is not Alt:
  // what it types are characters, not system keys.
  TrackModifiers(key.state);
  switch (base) {
    case XK_Shift_L:
    case XK_Shift_R:
      keys_.shift = down;
      break;
    case XK_Control_L:
    case XK_Control_R:
      keys_.control = down;
      break;
    case XK_Alt_L:
    case XK_Alt_R:
    case XK_Meta_L:
    case XK_Meta_R:
      keys_.alt = down;
      break;
  }
  Queue(event);
}

void X11Backend::TrackModifiers(unsigned state) {
  keys_.shift = (state & ShiftMask) != 0;
  keys_.control = (state & ControlMask) != 0;
  keys_.alt = (state & Mod1Mask) != 0;
}

void X11Backend::UserActed(Window xid, Time time) {
  userTime_ = time;
  if (XWindow* window = FindX(xid)) window->SetUserTime(time);
}

void X11Backend::Queue(InputEvent event) {
  // Like Windows, one movement stands for all those since the last input was read; so does one
  // place of a window that the manager drags.
  const bool replaces =
      event.kind == InputEvent::Kind::MouseMove || event.kind == InputEvent::Kind::Moved;
  if (replaces && !queued_.empty() && queued_.back().kind == event.kind &&
      queued_.back().window == event.window) {
    queued_.back() = event;
    return;
  }
  queued_.push_back(event);
}

void X11Backend::HandleFocus(const XFocusChangeEvent& focus) {
  // A grab, the program's own included, moves the focus only while it lasts: no other program
  // has taken it. Focus that follows the pointer, or moves inside a window, is no change either.
  if (focus.mode == NotifyGrab || focus.mode == NotifyUngrab) return;
  if (focus.detail == NotifyPointer || focus.detail == NotifyPointerRoot ||
      focus.detail == NotifyDetailNone || focus.detail == NotifyInferior) {
    return;
  }
  if (FindX(focus.window) == nullptr) return;
  if (focus.type == FocusIn) {
    focused_ = focus.window;
    if (IdOf(focused_) == focusWanted_) focusWanted_ = 0;
  } else if (focused_ == focus.window) {
    focused_ = None;
  }
}

// Only the program's gaining or losing the focus is reported; its moving from one window of
// the program to another (a dialog opening over the saver window) is the program's own doing.
void X11Backend::ReportFocus() {
  const std::uint32_t now = focused_ == None ? 0 : IdOf(focused_);
  if ((now != 0) == (focusReported_ != 0)) {
    if (now != 0) focusReported_ = now;
    return;
  }
  Queue({.kind = now != 0 ? kFocusGained : kFocusLost, .window = now != 0 ? now : focusReported_});
  focusReported_ = now;
}

}  // namespace platform::display::x11
