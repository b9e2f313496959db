// The backends that can open a real display, and the choice between them: the first backend in
// the table whose environment the program runs in opens the display. A new backend is a row of
// its own, before X11, which comes last and serves wherever no other does, so that a missing
// display is reported as the X display's.
#include "display/open_display.h"

#include <iterator>

#include "display/x11/x11_display.h"

namespace platform::display {
namespace {

struct Backend {
  // Whether the environment (and the request) are this backend's.
  bool (*serves)(const OpenRequest& request);
  std::unique_ptr<Display> (*open)(const OpenRequest& request, std::string& error);
  // nullptr for a backend without a guardian's cover.
  std::unique_ptr<LockCover> (*openLockCover)(std::string& error);
};

bool Everywhere(const OpenRequest&) { return true; }

constexpr Backend kBackends[] = {
    {Everywhere, x11::OpenDisplay, x11::OpenLockCover},
};

const Backend& Chosen(const OpenRequest& request) {
  for (const Backend& backend : kBackends) {
    if (backend.serves(request)) return backend;
  }
  return kBackends[std::size(kBackends) - 1];
}

}  // namespace

std::unique_ptr<Display> OpenDisplay(const OpenRequest& request, std::string& error) {
  return Chosen(request).open(request, error);
}

std::unique_ptr<LockCover> OpenLockCover(std::string& error) {
  const Backend& backend = Chosen({});
  if (backend.openLockCover == nullptr) {
    error = "this display has no cover for a locked screen";
    return nullptr;
  }
  return backend.openLockCover(error);
}

}  // namespace platform::display
