#include "display/x11/x_lock_cover.h"

#include <chrono>
#include <thread>

namespace platform::display::x11 {
namespace {

constexpr int kGrabAttempts = 300;
constexpr auto kGrabRetry = std::chrono::milliseconds(10);

}  // namespace

std::unique_ptr<XLockCover> XLockCover::Open(std::string& error) {
  std::unique_ptr<XConnection> connection = XConnection::Open(error);
  if (connection == nullptr) return nullptr;
  std::unique_ptr<XLockCover> cover(new XLockCover(std::move(connection)));
  XSync(cover->connection_->display(), False);
  return cover;
}

XLockCover::XLockCover(std::unique_ptr<XConnection> connection)
    : connection_(std::move(connection)),
      covers_(connection_->display(), std::nullopt),
      grabs_(connection_->display(), connection_->root(), false, ButtonPressMask,
             connection_->invisibleCursor()) {}

bool XLockCover::Cover() {
  covers_.Show();
  for (int attempt = 0; attempt < kGrabAttempts && !connection_->Lost(); ++attempt) {
    if (grabs_.Try()) break;
    std::this_thread::sleep_for(kGrabRetry);
  }
  XSync(connection_->display(), False);
  return grabs_.Both() && !connection_->Lost();
}

void XLockCover::Release() {
  grabs_.Release();
  XSync(connection_->display(), False);
}

int XLockCover::ConnectionFd() const { return ConnectionNumber(connection_->display()); }

}  // namespace platform::display::x11
