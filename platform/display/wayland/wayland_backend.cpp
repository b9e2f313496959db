#include "display/wayland/wayland_backend.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <tuple>

#include "display/wayland/output_fit.h"

namespace platform::display::wayland {

WaylandBackend::WaylandBackend(std::unique_ptr<Connection> connection, const Output& screen,
                               Picture picture, const OpenRequest& request)
    : connection_(std::move(connection)),
      screen_(screen),
      picture_(std::move(picture)),
      scale_(std::max(screen.scale, 1)),
      monitor_(request.monitor),
      protected_(request.protectedSaver),
      framebuffer_(picture_.pixels.size()),
      input_(*connection_, [this](wl_surface* surface) { return PlaceOf(surface); }),
      start_(Clock::now()) {
  connection_->Roundtrip();
}

WaylandBackend::~WaylandBackend() {
  // The lock goes first: its surfaces are to be destroyed once the session is unlocked.
  lock_.reset();
  surfaces_.clear();
  if (!connection_->Lost()) connection_->Roundtrip();
}

void WaylandBackend::CaptureScreen(std::uint32_t* pixels) {
  std::copy(picture_.pixels.begin(), picture_.pixels.end(), pixels);
}

// What the program draws in one go (a step of the walk is several drawings) goes to the
// compositor in one commit, once the program waits for input: each drawing of its own would
// commit a buffer, and the other buffer would then be filled again with all of them.
void WaylandBackend::Present(const std::uint32_t*, const Rect& changed) {
  if (!surfaces_.empty()) surfaces_.front()->Changed(changed);
}

void WaylandBackend::UpdateWindow(const TopLevelWindow& window) {
  if (window.visible) {
    shownWindows_.insert(window.id);
  } else {
    shownWindows_.erase(window.id);
  }
  if (!shownWindows_.empty()) Cover(nullptr);
  if (shownWindows_.empty()) Uncover();
  Flush();
}

void WaylandBackend::DestroyWindow(std::uint32_t id) {
  shownWindows_.erase(id);
  if (shownWindows_.empty()) Uncover();
  Flush();
}

void WaylandBackend::Cover(ext_session_lock_v1* lock) {
  if (!surfaces_.empty()) return;
  coveringLock_ = lock;
  FollowOutputs();
  if (!surfaces_.empty()) {
    surfaces_.front()->Show({framebuffer_.data(), picture_.width, picture_.height});
  }
}

void WaylandBackend::FollowOutputs() {
  std::erase_if(surfaces_, [](const auto& surface) { return surface->output().gone; });
  for (const auto& output : connection_->outputs()) {
    const bool covered = std::any_of(surfaces_.begin(), surfaces_.end(), [&](const auto& surface) {
      return &surface->output() == output.get();
    });
    if (covered || output->gone || (monitor_ && output.get() != &screen_)) continue;
    // Of the savers of several outputs, one has the keyboard; the pointer comes to each over
    // its own output.
    const OutputSurface::Keyboard keyboard = !monitor_ || monitor_->takesInput
                                                 ? OutputSurface::Keyboard::Taken
                                                 : OutputSurface::Keyboard::NotYet;
    surfaces_.push_back(coveringLock_ != nullptr
                            ? std::make_unique<OutputSurface>(*connection_, *output, coveringLock_)
                            : std::make_unique<OutputSurface>(*connection_, *output, keyboard));
    // Black; the first output's shows the screen once Cover has made them all.
    surfaces_.back()->Show({});
  }
}

void WaylandBackend::Uncover() {
  // The session lock's surfaces stay until the lock ends.
  if (lock_ && lock_->sessionLock() != nullptr) return;
  surfaces_.clear();
}

bool WaylandBackend::LockInput(std::string& error) {
  lock_ = InputLock::Take(*connection_, error);
  if (!lock_) {
    // A compositor that went away while it was asked did not refuse; one that refuses the
    // input inhibitor ends the connection with an error of the inhibitor's.
    if (!connection_->ProtocolErrorOf(&zwlr_input_inhibit_manager_v1_interface)) LostConnection();
    return false;
  }
  // Locked, the compositor shows nothing but the lock's surfaces: black until the saver shows.
  if (lock_->sessionLock() != nullptr) Cover(lock_->sessionLock());
  Flush();
  return true;
}

void WaylandBackend::GetCursorPos(int& x, int& y) {
  const auto [cx, cy] = input_.cursor();
  x = cx;
  y = cy;
}

SurfacePlace WaylandBackend::PlaceOf(wl_surface* surface) const {
  if (surfaces_.empty()) return {};
  // Another output stands beside the screen's as far as it does in the compositor's space, in
  // the screen's pixels: a click there is never one on the screen.
  const Rect first = surfaces_.front()->output().Area();
  const int scale = surfaces_.front()->scale();
  for (const auto& s : surfaces_) {
    if (s->surface() == surface) {
      const Rect area = s->output().Area();
      return {(area.left - first.left) * scale, (area.top - first.top) * scale, s->scale()};
    }
  }
  return {};
}

bool WaylandBackend::OutputsChanged() const {
  if (protected_ || lock_) return false;
  std::vector<Rect> areas;
  for (const auto& output : connection_->outputs()) {
    if (!output->gone) areas.push_back(output->Area());
  }
  if (!monitor_) return areas.size() > 1;
  std::vector<Rect> started = monitor_->monitors;
  const auto order = [](const Rect& a, const Rect& b) {
    return std::tie(a.left, a.top, a.right, a.bottom) < std::tie(b.left, b.top, b.right, b.bottom);
  };
  std::sort(areas.begin(), areas.end(), order);
  std::sort(started.begin(), started.end(), order);
  return areas != started;
}

bool WaylandBackend::ScreenFits() {
  if (surfaces_.empty() || !surfaces_.front()->configured()) return true;
  const OutputSurface& screen = *surfaces_.front();
  const std::optional<std::string> unfit =
      UnfitOutput(screen.output().transform, screen.scale(), screen.width(), screen.height(),
                  picture_.width, picture_.height);
  if (!unfit) {
    unfitReported_ = false;
    return true;
  }
  if (!unfitReported_) {
    std::fprintf(stderr, "quarbel: %s\n", unfit->c_str());
    unfitReported_ = true;
  }
  if (lock_) return true;
  endStatus_ = kStatusNoDisplay;
  return false;
}

std::uint32_t WaylandBackend::Now() const {
  return static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start_).count());
}

void WaylandBackend::Flush() {
  if (!surfaces_.empty()) FollowOutputs();
  for (const auto& surface : surfaces_) surface->Draw();
  wl_display_flush(connection_->display());
}

bool WaylandBackend::LostConnection() {
  if (!connection_->Lost()) return false;
  if (!lostReported_) {
    std::fputs("quarbel: lost the connection to the Wayland compositor\n", stderr);
    lostReported_ = true;
  }
  return true;
}

bool WaylandBackend::WaitForInput(std::optional<std::uint32_t> deadline,
                                  std::vector<InputEvent>& events) {
  Flush();
  for (;;) {
    if (LostConnection() || LockEnded()) return false;
    const std::size_t before = events.size();
    input_.Take(Clock::now(), events);
    if (events.size() > before) return true;
    int timeout = -1;
    if (deadline) {
      const auto left = static_cast<std::int32_t>(*deadline - Now());
      if (left <= 0) return true;
      timeout = left;
    }
    if (const auto repeat = input_.NextRepeat()) {
      const auto untilRepeat =
          std::chrono::duration_cast<std::chrono::milliseconds>(*repeat - Clock::now()).count();
      const int wait = static_cast<int>(std::max<long long>(untilRepeat, 0));
      timeout = timeout < 0 ? wait : std::min(timeout, wait);
    }
    connection_->Dispatch(timeout);
    if (OutputsChanged()) {
      endStatus_ = kStatusMonitorsChanged;
      return false;
    }
    if (!ScreenFits()) return false;
    Flush();
  }
}

}  // namespace platform::display::wayland
