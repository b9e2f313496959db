#include "display/x11/x11_display.h"

#include "display/x11/hack_backend.h"
#include "display/x11/x11_backend.h"

namespace platform::display {

std::unique_ptr<Display> CreateX11Display(std::string& error) {
  std::unique_ptr<x11::XConnection> connection = x11::XConnection::Open(error);
  if (connection == nullptr) return nullptr;
  return std::make_unique<x11::X11Backend>(std::move(connection));
}

std::unique_ptr<Display> CreateX11HackDisplay(unsigned long window, std::string& error) {
  std::unique_ptr<x11::XConnection> connection = x11::XConnection::OpenFor(window, error);
  if (connection == nullptr) return nullptr;
  return std::make_unique<x11::HackBackend>(std::move(connection));
}

}  // namespace platform::display
