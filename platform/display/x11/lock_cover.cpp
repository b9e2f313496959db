/*
 * Open prepares the connection and the covers ahead of time; Cover shows them and repeats two
 * grabs until both are held, the tries run out or the connection is lost. Release gives up the
 * grabs alone.
 */
#include "display/x11/lock_cover.h"

#include <chrono>
#include <thread>

namespace platform::display::x11 {
namespace {

// 300 tries with 10 ms after each make about 3 seconds at most.
constexpr int kGrabAttempts = 300;
constexpr auto kGrabRetry = std::chrono::milliseconds(10);

}  // namespace

std::unique_ptr<LockCover> LockCover::Open(std::string& error) {
  std::unique_ptr<XConnection> connection = XConnection::Open(error);
  if (connection == nullptr) return nullptr;
  std::unique_ptr<LockCover> cover(new LockCover(std::move(connection)));
  XSync(cover->connection_->display(), False);
  return cover;
}

LockCover::LockCover(std::unique_ptr<XConnection> connection)
    : connection_(std::move(connection)), covers_(connection_->display(), std::nullopt) {}

bool LockCover::Cover() {
  ::Display* display = connection_->display();
  const Window root = connection_->root();
  // Shown before the grabs, so that the covers are asked for even when these fail.
  covers_.Show();
  bool keyboard = false;
  bool pointer = false;
  for (int attempt = 0; attempt < kGrabAttempts && !connection_->Lost(); ++attempt) {
    // A grab once held is not asked for again; later rounds try only the missing one.
    keyboard = keyboard || XGrabKeyboard(display, root, False, GrabModeAsync, GrabModeAsync,
                                         CurrentTime) == GrabSuccess;
    pointer =
        pointer || XGrabPointer(display, root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync,
                                root, connection_->invisibleCursor(), CurrentTime) == GrabSuccess;
    if (keyboard && pointer) break;
    std::this_thread::sleep_for(kGrabRetry);
  }
  XSync(display, False);
  grabbed_ = keyboard || pointer;
  return keyboard && pointer && !connection_->Lost();
}

void LockCover::Release() {
  ::Display* display = connection_->display();
  XUngrabKeyboard(display, CurrentTime);
  XUngrabPointer(display, CurrentTime);
  // Waits until the server has let go, so that the saver's own grabs do not find these still held.
  XSync(display, False);
  grabbed_ = false;
}

int LockCover::ConnectionFd() const { return ConnectionNumber(connection_->display()); }

}  // namespace platform::display::x11
