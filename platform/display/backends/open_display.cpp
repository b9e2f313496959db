// The backends that can open a real display, and the choice between them: the first backend in
// the table whose environment the program runs in opens the display. A new backend is a row of
// its own, before X11, which comes last and serves wherever no other does, so that a missing
// display is reported as the X display's.
#include "display/open_display.h"

#include <cstdlib>
#include <iterator>

#include "display/wayland/lock_cover.h"
#include "display/wayland/wayland_display.h"
#include "display/x11/x11_display.h"

namespace platform::display {
namespace {

struct Backend {
  // Whether the environment (and the request) are this backend's.
  bool (*serves)(const OpenRequest& request);
  std::unique_ptr<Display> (*open)(const OpenRequest& request, std::string& error);
  // nullptr for a backend without a guardian's cover.
  std::unique_ptr<LockCover> (*openLockCover)(std::string& error);
  // nullptr for a backend that shows the saver on its screens its own way.
  std::vector<Rect> (*saverMonitors)(const OpenRequest& request);
  std::unique_ptr<Blackout> (*coverBetween)(const std::vector<Rect>& monitors);
};

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != 0;
}

// Wayland runs the saver only, on the compositor that $WAYLAND_DISPLAY names: where --wayland
// asks for it, or where the compositor offers the layer shell, or there is no X display beside
// it (XWayland) to fall back on.
bool WaylandServes(const OpenRequest& request) {
  if (!request.saver || request.hackWindow || request.backend == BackendChoice::X11) return false;
  if (request.backend == BackendChoice::Wayland) return true;
  return Set("WAYLAND_DISPLAY") && (!Set("DISPLAY") || WaylandOffersSaver());
}

std::unique_ptr<Display> OpenWayland(const OpenRequest& request, std::string& error) {
  return OpenWaylandSaver(request, error);
}

// A protected saver has the input and every output in one process.
std::vector<Rect> WaylandSaverMonitors(const OpenRequest& request) {
  if (request.protectedSaver) return {};
  return WaylandSaverOutputs();
}

std::vector<Rect> X11SaverMonitors(const OpenRequest&) { return x11::SaverMonitors(); }

std::unique_ptr<LockCover> OpenWaylandCover(std::string& error) {
  return wayland::OpenLockCover(error);
}

bool Everywhere(const OpenRequest&) { return true; }

// X11, which also tells a Wayland user without XWayland why the configuration dialog cannot
// show.
std::unique_ptr<Display> OpenX11(const OpenRequest& request, std::string& error) {
  if (!request.saver && !request.hackWindow && !Set("DISPLAY") && Set("WAYLAND_DISPLAY")) {
    error =
        "the configuration dialog needs an X display, and DISPLAY is not set: on Wayland it runs "
        "through XWayland";
    return nullptr;
  }
  return x11::OpenDisplay(request, error);
}

constexpr Backend kBackends[] = {
    {WaylandServes, OpenWayland, OpenWaylandCover, WaylandSaverMonitors, nullptr},
    {Everywhere, OpenX11, x11::OpenLockCover, X11SaverMonitors, x11::CoverBetween},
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

std::vector<Rect> SaverMonitors(const OpenRequest& request) {
  const Backend& backend = Chosen(request);
  if (request.hackWindow || backend.saverMonitors == nullptr) return {};
  return backend.saverMonitors(request);
}

std::unique_ptr<Blackout> CoverBetween(const OpenRequest& request,
                                       const std::vector<Rect>& monitors) {
  const Backend& backend = Chosen(request);
  if (monitors.empty() || backend.coverBetween == nullptr) return nullptr;
  return backend.coverBetween(monitors);
}

std::unique_ptr<LockCover> OpenLockCover(const OpenRequest& request, std::string& error) {
  const Backend& backend = Chosen(request);
  if (backend.openLockCover == nullptr) {
    error = "this display has no cover for a locked screen";
    return nullptr;
  }
  return backend.openLockCover(error);
}

}  // namespace platform::display
