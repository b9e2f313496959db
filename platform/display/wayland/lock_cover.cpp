#include "display/wayland/lock_cover.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "display/wayland/connection.h"
#include "display/wayland/output_surface.h"
#include "display/wayland/session_lock_guard.h"

namespace platform::display::wayland {
namespace {

constexpr auto kCoverWait = std::chrono::seconds(3);

bool Coverable(const Connection& connection, std::string& error) {
  if (connection.layerShell() == nullptr || connection.inhibitManager() == nullptr ||
      connection.compositor() == nullptr || connection.shm() == nullptr) {
    error = "the Wayland compositor offers no layer shell or no input inhibitor";
    return false;
  }
  return true;
}

std::unique_ptr<Connection> Connect(std::string& error) {
  std::unique_ptr<Connection> connection = Connection::Open(error);
  if (!connection || !Coverable(*connection, error)) return nullptr;
  return connection;
}

}  // namespace

std::unique_ptr<display::LockCover> OpenLockCover(std::string& error) {
  std::unique_ptr<Connection> connection = Connection::Open(error);
  if (!connection) return nullptr;
  if (connection->lockManager() != nullptr) {
    return std::make_unique<SessionLockGuard>(std::move(connection));
  }
  return WaylandLockCover::Open(std::move(connection), error);
}

WaylandLockCover::WaylandLockCover(std::unique_ptr<Connection> connection)
    : connection_(std::move(connection)) {}

WaylandLockCover::~WaylandLockCover() {
  ReleaseInhibitor();
  covers_.clear();
}

void WaylandLockCover::ReleaseInhibitor() {
  if (inhibitor_ != nullptr) zwlr_input_inhibitor_v1_destroy(inhibitor_);
  inhibitor_ = nullptr;
}

std::unique_ptr<WaylandLockCover> WaylandLockCover::Open(std::unique_ptr<Connection> connection,
                                                         std::string& error) {
  if (!Coverable(*connection, error)) return nullptr;
  std::unique_ptr<WaylandLockCover> cover(new WaylandLockCover(std::move(connection)));
  cover->Prepare();
  return cover;
}

bool WaylandLockCover::Grab(std::string& error) {
  if (Prepare()) return true;
  error = "lost the connection to the Wayland compositor";
  return false;
}

bool WaylandLockCover::Pump(const InputRoutes&) {
  return connection_->Dispatch(0) && !connection_->Lost();
}

int WaylandLockCover::ConnectionFd() const { return wl_display_get_fd(connection_->display()); }

void WaylandLockCover::MakeCovers() {
  for (const auto& output : connection_->outputs()) {
    // A cover made in advance takes the keyboard only once it shows: the compositor may give
    // the keyboard to an overlay that takes it before it shows, away from the saver's.
    if (!output->gone) {
      covers_.push_back(
          std::make_unique<OutputSurface>(*connection_, *output, OutputSurface::Keyboard::NotYet));
    }
  }
}

bool WaylandLockCover::Prepare() {
  if (covers_.empty()) MakeCovers();
  for (;;) {
    if (!connection_->Roundtrip()) return false;
    if (std::all_of(covers_.begin(), covers_.end(),
                    [](const auto& cover) { return cover->configured(); })) {
      return true;
    }
  }
}

void WaylandLockCover::Cover() { CoverNow(); }

bool WaylandLockCover::CoverNow() {
  const auto end = std::chrono::steady_clock::now() + kCoverWait;
  while (!TryCover()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

bool WaylandLockCover::TryCover() {
  if (connection_->Lost()) {
    covers_.clear();
    ReleaseInhibitor();
    std::string error;
    std::unique_ptr<Connection> again = Connect(error);
    if (!again) return false;
    connection_ = std::move(again);
  }
  if (!Prepare()) return false;
  // The covers made in advance show, and take the keyboard, with one commit each: the moment
  // between the saver's end and the cover is as short as it can be. The compositor has then
  // seen the saver's end and let go of its inhibitor; one asked for before would be refused,
  // which ends the connection.
  for (const auto& cover : covers_) {
    cover->TakeKeyboard();
    cover->Show({});
  }
  if (!connection_->Roundtrip()) return false;
  if (inhibitor_ == nullptr) {
    inhibitor_ = zwlr_input_inhibit_manager_v1_get_inhibitor(connection_->inhibitManager());
  }
  return connection_->Roundtrip() && std::all_of(covers_.begin(), covers_.end(),
                                                 [](const auto& cover) { return cover->shown(); });
}

void WaylandLockCover::HandOver() {
  ReleaseInhibitor();
  covers_.clear();
  // The new covers are asked for in the same round, which ends before the saver takes the
  // input; the compositor's answers are read when they are needed.
  MakeCovers();
  connection_->Roundtrip();
}

}  // namespace platform::display::wayland
