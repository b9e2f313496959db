#include "display/wayland/lock_cover.h"

#include <chrono>
#include <thread>

#include "display/wayland/connection.h"
#include "display/wayland/output_surface.h"

namespace platform::display::wayland {
namespace {

constexpr auto kCoverWait = std::chrono::seconds(3);

std::unique_ptr<Connection> Connect(std::string& error) {
  std::unique_ptr<Connection> connection = Connection::Open(error);
  if (!connection) return nullptr;
  if (connection->layerShell() == nullptr || connection->inhibitManager() == nullptr ||
      connection->compositor() == nullptr || connection->shm() == nullptr) {
    error = "the Wayland compositor offers no layer shell or no input inhibitor";
    return nullptr;
  }
  if (connection->lockManager() != nullptr) {
    error = "the Wayland compositor's session lock stays locked without a guardian";
    return nullptr;
  }
  return connection;
}

}  // namespace

LockCover::LockCover(std::unique_ptr<Connection> connection) : connection_(std::move(connection)) {}

LockCover::~LockCover() {
  ReleaseInhibitor();
  covers_.clear();
}

void LockCover::ReleaseInhibitor() {
  if (inhibitor_ != nullptr) zwlr_input_inhibitor_v1_destroy(inhibitor_);
  inhibitor_ = nullptr;
}

std::unique_ptr<LockCover> LockCover::Open(std::string& error) {
  std::unique_ptr<Connection> connection = Connect(error);
  if (!connection) return nullptr;
  return std::unique_ptr<LockCover>(new LockCover(std::move(connection)));
}

bool LockCover::grabbed() const { return inhibitor_ != nullptr; }

int LockCover::ConnectionFd() const { return wl_display_get_fd(connection_->display()); }

bool LockCover::Cover() {
  const auto end = std::chrono::steady_clock::now() + kCoverWait;
  while (!TryCover()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

bool LockCover::TryCover() {
  if (connection_->Lost()) {
    covers_.clear();
    ReleaseInhibitor();
    std::string error;
    std::unique_ptr<Connection> again = Connect(error);
    if (!again) return false;
    connection_ = std::move(again);
  }
  if (covers_.empty()) {
    for (const auto& output : connection_->outputs()) {
      if (!output->gone) covers_.push_back(std::make_unique<OutputSurface>(*connection_, *output));
    }
  }
  if (inhibitor_ == nullptr) {
    inhibitor_ = zwlr_input_inhibit_manager_v1_get_inhibitor(connection_->inhibitManager());
  }
  // Shown once the compositor has configured every cover and taken its black picture.
  for (;;) {
    if (!connection_->Roundtrip()) return false;
    bool shown = true;
    for (const auto& cover : covers_) {
      cover->Draw();
      shown = shown && cover->shown();
    }
    if (shown) return connection_->Roundtrip();
  }
}

void LockCover::Release() {
  ReleaseInhibitor();
  covers_.clear();
  connection_->Roundtrip();
}

}  // namespace platform::display::wayland
