#include "display/x11/x11_display.h"

#include "display/x11/hack_backend.h"
#include "display/x11/x11_backend.h"
#include "display/x11/x_lock_cover.h"

namespace platform::display::x11 {

std::unique_ptr<Display> OpenDisplay(const OpenRequest& request, std::string& error) {
  if (request.hackWindow) {
    std::unique_ptr<XConnection> connection = XConnection::OpenFor(*request.hackWindow, error);
    if (connection == nullptr) return nullptr;
    return std::make_unique<HackBackend>(std::move(connection));
  }
  std::unique_ptr<XConnection> connection = XConnection::Open(error);
  if (connection == nullptr) return nullptr;
  return std::make_unique<X11Backend>(std::move(connection), request.guardianLink);
}

std::unique_ptr<LockCover> OpenLockCover(std::string& error) { return XLockCover::Open(error); }

}  // namespace platform::display::x11
