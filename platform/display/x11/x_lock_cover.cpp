/*
 * Holds the input and covers the screens over three X connections, any of which may vanish and be
 * opened again. Grab and Cover set the state up; after that Pump must run whenever the epoll
 * descriptor is readable, to route input, drop lost connections and replace them. A connection's
 * pointer is null while it is missing, so it is tested before use. onTop_ and asking_ record what
 * was last asked for, so that a new cover connection can be put in the same state.
 */
#include "display/x11/x_lock_cover.h"

#include <sys/epoll.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "display/x11/forwarded_input.h"

namespace platform::display::x11 {
namespace {

// With the pause below, Grab sleeps for at most 300 x 10 ms, about 3 seconds, before it gives up.
constexpr int kGrabAttempts = 300;
constexpr auto kGrabRetry = std::chrono::milliseconds(10);
constexpr std::size_t kLongestPassword = 20;
// While a connection is missing or a grab not held, they are asked for again this often.
constexpr long kMakeAgainPause = 10'000'000;  // nanoseconds

}  // namespace

std::unique_ptr<XLockCover> XLockCover::Open(std::string& error) {
  std::unique_ptr<CoverConnection> cover = CoverConnection::Open(kLongestPassword, error);
  if (cover == nullptr) return nullptr;
  std::unique_ptr<DeviceGrabs> devices = DeviceGrabs::Open(error);
  if (devices == nullptr) return nullptr;
  std::unique_ptr<GrabHolder> holder = GrabHolder::Open(error);
  if (holder == nullptr) return nullptr;
  std::unique_ptr<XLockCover> lock(
      new XLockCover(std::move(cover), std::move(devices), std::move(holder)));
  // The constructor cannot report failure, so its descriptors are checked here; the destructor
  // closes whichever one was opened.
  if (lock->ready_ < 0 || lock->retry_ < 0) {
    error = "no descriptor left";
    return nullptr;
  }
  return lock;
}

XLockCover::XLockCover(std::unique_ptr<CoverConnection> cover, std::unique_ptr<DeviceGrabs> devices,
                       std::unique_ptr<GrabHolder> holder)
    : cover_(std::move(cover)),
      devices_(std::move(devices)),
      holder_(std::move(holder)),
      ready_(epoll_create1(EPOLL_CLOEXEC)),
      retry_(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)) {
  Watch(retry_);
  Watch(cover_->fd());
  Watch(devices_->fd());
  Watch(holder_->fd());
  Window root = None;
  Window child = None;
  int x = 0;
  int y = 0;
  unsigned mask = 0;
  // Keys are routed by pointer_, and the first key may come before any motion, so the position is
  // needed from the start.
  if (XQueryPointer(cover_->display(), DefaultRootWindow(cover_->display()), &root, &child,
                    &pointer_.first, &pointer_.second, &x, &y, &mask) == False) {
    pointer_ = {0, 0};
  }
}

XLockCover::~XLockCover() {
  if (ready_ >= 0) close(ready_);
  if (retry_ >= 0) close(retry_);
}

// The watch is level-triggered: ready_ stays readable until the data is read, so Pump has to empty
// each source.
void XLockCover::Watch(int fd) {
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.fd = fd;
  epoll_ctl(ready_, EPOLL_CTL_ADD, fd, &event);
}

// Must run while the descriptor is still open. If a forked process has a copy, closing ours alone
// would not take it out of the epoll set.
void XLockCover::Unwatch(int fd) { epoll_ctl(ready_, EPOLL_CTL_DEL, fd, nullptr); }

// Plain close drops only this process's copies. XCloseDisplay could write to the socket shared
// with the parent and disturb its connection.
void XLockCover::CloseInChild() const {
  close(ready_);
  close(retry_);
  if (cover_) close(cover_->fd());
  if (devices_) close(devices_->fd());
  if (holder_) close(holder_->fd());
}

bool XLockCover::Grab(std::string& error) {
  if (const std::optional<std::string> wayland = WaylandHoldsInput()) {
    error = *wayland;
    return false;
  }
  // The masters first: whoever holds one of them would otherwise keep it, empty.
  bool slaves = false;
  for (int attempt = 0; attempt < kGrabAttempts && !holder_->Lost() && !devices_->Lost();
       ++attempt) {
    if (holder_->Try()) {
      // Where device grabs are not available, the master grabs alone are enough.
      slaves = devices_->Take() || !devices_->Available();
      if (slaves) break;
    }
    std::this_thread::sleep_for(kGrabRetry);
  }
  // Checked in order of cause: a lost connection also leaves grabs missing, and would otherwise be
  // reported as another program's doing.
  if (holder_->Lost() || devices_->Lost() || cover_->Lost()) {
    error = "lost the connection to the X display";
    return false;
  }
  if (!holder_->Both()) {
    error = !holder_->keyboard() ? "another program holds the keyboard"
                                 : "another program holds the pointer";
    return false;
  }
  if (!slaves) {
    error = "another program holds an input device";
    return false;
  }
  return true;
}

// On failure cover_ stays null and the error is dropped, as MakeAgain tries again on a later Pump.
void XLockCover::OpenCover() {
  std::string error;
  cover_ = CoverConnection::Open(kLongestPassword, error);
  if (cover_ == nullptr) return;
  Watch(cover_->fd());
  if (onTop_) cover_->covers().Show();
  cover_->prompt().Show(asking_);
  XFlush(cover_->display());
}

void XLockCover::Cover() {
  // Set before OpenCover, which reads it; if opening fails now, the covers still appear once a
  // later attempt succeeds.
  onTop_ = true;
  if (!cover_) OpenCover();
  if (!cover_) return;
  cover_->covers().Show();
  XFlush(cover_->display());
}

void XLockCover::Ask(bool asking) {
  asking_ = asking;
  // Asking brings the covers up too, but ceasing to ask leaves them in place.
  if (asking) Cover();
  if (cover_) cover_->prompt().Show(asking);
}

std::optional<std::string> XLockCover::Answer() {
  return cover_ ? cover_->prompt().Answer() : std::nullopt;
}

void XLockCover::Input(XEvent& event, const InputRoutes& routes) {
  const bool key = event.type == KeyPress || event.type == KeyRelease;
  // Button and motion events begin as key events do; a key goes where the pointer is.
  if (!key) pointer_ = {event.xkey.x_root, event.xkey.y_root};
  // Only keys go to the prompt; buttons and motion go on to the saver even while it is shown. A
  // negative link means no saver is there, and the event is dropped.
  if (key && cover_ && cover_->prompt().shown()) {
    cover_->prompt().Key(event.xkey);
  } else if (const int link = routes.For(pointer_.first, pointer_.second); link >= 0) {
    ForwardInput(link, event);
  }
}

bool XLockCover::HandleCover() {
  bool raise = false;
  ::Display* display = cover_->display();
  // XNextEvent blocks on an empty queue, so XPending is asked first.
  while (!cover_->Lost() && XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    switch (event.type) {
      case Expose:
        // The server sends exposed areas as a series counting down to 0; drawing at the last one
        // paints once for all of them.
        if (event.xexpose.count == 0) cover_->prompt().Draw();
        break;
      case MapNotify:
        // The covers' own events must not count: raising them causes such events, and each raise
        // would lead to the next.
        raise = raise || !cover_->covers().Holds(event.xmap.window);
        break;
      case ConfigureNotify:
        raise = raise || !cover_->covers().Holds(event.xconfigure.window);
        break;
      case CirculateNotify:
        raise = raise || !cover_->covers().Holds(event.xcirculate.window);
        break;
    }
  }
  return raise;
}

void XLockCover::MakeAgain() {
  std::string error;
  if (!devices_ && (devices_ = DeviceGrabs::Open(error)) != nullptr) {
    Watch(devices_->fd());
    devices_->Take();
  } else if (devices_ && !devices_->All()) {
    devices_->Take();
  }
  if (!holder_ && (holder_ = GrabHolder::Open(error)) != nullptr) Watch(holder_->fd());
  // Also serves a holder opened just above, which has no grabs yet.
  if (holder_ && !holder_->Both()) holder_->Try();
  if (!cover_) OpenCover();
}

bool XLockCover::Drain(const InputRoutes& routes) {
  if (devices_) {
    while (std::optional<XEvent> event = devices_->Next()) {
      if (event->type == MotionNotify && holder_) {
        holder_->Follow(event->xmotion.root, event->xmotion.x_root, event->xmotion.y_root);
      }
      Input(*event, routes);
    }
    // Tested after the loop, so events received before the loss are still routed. Unwatch comes
    // before the reset, which gives up the connection.
    if (devices_->Lost()) {
      Unwatch(devices_->fd());
      devices_.reset();
    }
  }
  if (holder_) {
    while (std::optional<XEvent> event = holder_->Next()) Input(*event, routes);
    if (holder_->Lost()) {
      Unwatch(holder_->fd());
      holder_.reset();
    }
  }
  const bool raise = cover_ && HandleCover();
  if (cover_ && cover_->Lost()) {
    Unwatch(cover_->fd());
    cover_.reset();
  }
  return raise;
}

bool XLockCover::Pump(const InputRoutes& routes) {
  std::uint64_t expired = 0;
  // The timer does not block, so this ends once it is read. Left unread, it would keep ready_
  // readable and the caller spinning.
  while (read(retry_, &expired, sizeof(expired)) > 0) {
  }
  bool raise = Drain(routes);
  // The second Drain stands left of the || so that it runs even when raise is already true.
  MakeAgain();
  // What came while MakeAgain waited for the server's answers.
  raise = Drain(routes) || raise;
  // With nothing holding the input, the cover goes too, rather than staying over screens that are
  // no longer locked.
  if (!devices_ && !holder_) {
    if (cover_) Unwatch(cover_->fd());
    cover_.reset();
    return false;
  }
  const bool whole = devices_ && devices_->All() && holder_ && holder_->Both() && cover_;
  itimerspec when{};
  // A zero time disarms the timer. Otherwise it fires once, after 10 ms, and the Pump that this
  // wakes arms it again if something is still missing.
  when.it_value.tv_nsec = whole ? 0 : kMakeAgainPause;
  timerfd_settime(retry_, 0, &when, nullptr);
  // After Beneath, other windows may stay above the covers.
  if (raise && onTop_ && cover_) {
    cover_->covers().Show();
    XFlush(cover_->display());
  }
  return true;
}

}  // namespace platform::display::x11
