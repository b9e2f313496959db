/*
 * Sets up an X connection with the covers and the password prompt on it. The prompt is given the
 * cover of the connection's own screen, so the covers have to exist first.
 */
#include "display/x11/cover_connection.h"

namespace platform::display::x11 {

std::unique_ptr<CoverConnection> CoverConnection::Open(std::size_t longestPassword,
                                                       std::string& error) {
  std::unique_ptr<XConnection> connection = XConnection::Open(error);
  if (connection == nullptr) return nullptr;
  std::unique_ptr<CoverConnection> cover(
      new CoverConnection(std::move(connection), longestPassword));
  ::Display* display = cover->display();
  // Each screen has its own root window, and events selected on one say nothing of the others.
  for (int screen = 0; screen < ScreenCount(display); ++screen) {
    XSelectInput(display, RootWindow(display, screen), SubstructureNotifyMask);
  }
  // Waits until the server has taken the selections, so that window changes after Open returns are
  // reported.
  XSync(display, False);
  return cover;
}

CoverConnection::CoverConnection(std::unique_ptr<XConnection> connection,
                                 std::size_t longestPassword)
    : connection_(std::move(connection)),
      covers_(connection_->display(), std::nullopt),
      prompt_(connection_->display(), covers_.On(connection_->screen()), longestPassword) {
  XSelectInput(connection_->display(), covers_.On(connection_->screen()), ExposureMask);
}

}  // namespace platform::display::x11
