#include "display/x11/x_lock_cover.h"

#include <poll.h>
#include <sys/epoll.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "display/x11/forwarded_input.h"

namespace platform::display::x11 {
namespace {

constexpr int kGrabAttempts = 300;
constexpr auto kGrabRetry = std::chrono::milliseconds(10);
constexpr std::size_t kLongestPassword = 20;
// A killed cover connection is made again for this long while the holder keeps the input.
constexpr int kReopenAttempts = 20;
constexpr int kReopenPause = 100;  // milliseconds

}  // namespace

std::unique_ptr<XLockCover> XLockCover::Open(std::string& error) {
  std::unique_ptr<CoverConnection> cover = CoverConnection::Open(kLongestPassword, error);
  if (cover == nullptr) return nullptr;
  std::unique_ptr<GrabHolder> holder = GrabHolder::Open(error);
  if (holder == nullptr) return nullptr;
  std::unique_ptr<XLockCover> lock(new XLockCover(std::move(cover), std::move(holder)));
  if (lock->ready_ < 0) {
    error = "no descriptor left";
    return nullptr;
  }
  return lock;
}

XLockCover::XLockCover(std::unique_ptr<CoverConnection> cover, std::unique_ptr<GrabHolder> holder)
    : cover_(std::move(cover)), holder_(std::move(holder)), ready_(epoll_create1(EPOLL_CLOEXEC)) {
  Watch(cover_->fd());
  Watch(holder_->fd());
}

XLockCover::~XLockCover() {
  if (ready_ >= 0) close(ready_);
}

void XLockCover::Watch(int fd) {
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.fd = fd;
  epoll_ctl(ready_, EPOLL_CTL_ADD, fd, &event);
}

void XLockCover::CloseInChild() const {
  close(ready_);
  if (cover_) close(cover_->fd());
  if (holder_) close(holder_->fd());
}

bool XLockCover::Grab(std::string& error) {
  if (const std::optional<std::string> wayland = WaylandHoldsInput()) {
    error = *wayland;
    return false;
  }
  // The masters first: whoever holds one of them would otherwise keep it, empty.
  bool slaves = false;
  for (int attempt = 0; attempt < kGrabAttempts && !holder_->Lost() && !cover_->Lost(); ++attempt) {
    if (holder_->Try()) {
      slaves = cover_->devices().Take() || !cover_->devices().Available();
      if (slaves) break;
    }
    std::this_thread::sleep_for(kGrabRetry);
  }
  XSync(cover_->display(), False);
  if (holder_->Lost() || cover_->Lost()) {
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

void XLockCover::Cover() {
  onTop_ = true;
  if (!cover_ && !Reopen(-1)) return;
  cover_->covers().Show();
  XFlush(cover_->display());
}

void XLockCover::Ask(bool asking) {
  asking_ = asking;
  if (asking) Cover();
  if (cover_) cover_->prompt().Show(asking);
}

std::optional<std::string> XLockCover::Answer() {
  return cover_ ? cover_->prompt().Answer() : std::nullopt;
}

void XLockCover::Input(XEvent& event, int link) {
  const bool key = event.type == KeyPress || event.type == KeyRelease;
  if (key && cover_ && cover_->prompt().shown()) {
    cover_->prompt().Key(event.xkey);
  } else if (link >= 0) {
    ForwardInput(link, event);
  }
}

void XLockCover::HandleHolder(int link) {
  if (!holder_) return;
  while (std::optional<XEvent> event = holder_->Next()) Input(*event, link);
  if (holder_->Lost()) {
    epoll_ctl(ready_, EPOLL_CTL_DEL, holder_->fd(), nullptr);
    holder_.reset();
  }
}

bool XLockCover::Reopen(int link) {
  if (cover_) {
    epoll_ctl(ready_, EPOLL_CTL_DEL, cover_->fd(), nullptr);
    cover_.reset();
  }
  for (int attempt = 0; attempt < kReopenAttempts; ++attempt) {
    std::string error;
    cover_ = CoverConnection::Open(kLongestPassword, error);
    if (cover_ != nullptr) {
      Watch(cover_->fd());
      cover_->devices().Take();
      if (onTop_) cover_->covers().Show();
      cover_->prompt().Show(asking_);
      XFlush(cover_->display());
      return true;
    }
    if (!holder_) return false;
    pollfd fd{holder_->fd(), POLLIN, 0};
    poll(&fd, 1, kReopenPause);
    HandleHolder(link);
  }
  return false;
}

bool XLockCover::Pump(int link) {
  HandleHolder(link);
  bool raise = false;
  ::Display* display = cover_ ? cover_->display() : nullptr;
  while (display != nullptr && !cover_->Lost() && XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    if (std::optional<XEvent> input = cover_->devices().Input(event)) {
      Input(*input, link);
      continue;
    }
    switch (event.type) {
      case Expose:
        if (event.xexpose.count == 0) cover_->prompt().Draw();
        break;
      case MapNotify:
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
  if (!holder_) {
    std::string error;
    holder_ = GrabHolder::Open(error);
    if (holder_) Watch(holder_->fd());
  }
  if (holder_ && !holder_->Both()) holder_->Try();
  if ((!cover_ || cover_->Lost()) && !Reopen(link) && !holder_) {
    cover_.reset();
    return false;
  }
  if (raise && onTop_ && cover_) {
    cover_->covers().Show();
    XFlush(cover_->display());
  }
  return true;
}

}  // namespace platform::display::x11
