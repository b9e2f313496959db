/*
 * Decides what the X11 display draws on. OpenDisplay takes the first of four cases that applies:
 * another program's window, one given monitor, the whole screen, or the pointer's monitor. The
 * screen area is set before the connection is moved into the backend.
 */
#include "display/x11/x11_display.h"

#include "display/x11/between_monitors.h"
#include "display/x11/hack_backend.h"
#include "display/x11/monitors.h"
#include "display/x11/x11_backend.h"
#include "display/x11/x_lock_cover.h"

namespace platform::display::x11 {
namespace {

Rect WholeScreenOf(const XConnection& connection) {
  return {0, 0, connection.width(), connection.height()};
}

// The configuration dialog, which the program centres on its screen, shows on one monitor: the
// one with the pointer on it, else the primary one.
void ShowOnPointersMonitor(XConnection& connection) {
  const std::vector<Rect> monitors = ReadMonitors(connection.display(), connection.screen());
  if (WholeScreen(monitors, WholeScreenOf(connection))) return;
  Window root = None;
  Window child = None;
  // XQueryPointer writes nothing when it gets no reply; x and y then stay at -1, outside the root
  // window, instead of naming a real corner.
  int x = -1;
  int y = -1;
  int windowX = 0;
  int windowY = 0;
  unsigned mask = 0;
  XQueryPointer(connection.display(), connection.root(), &root, &child, &x, &y, &windowX, &windowY,
                &mask);
  connection.ShowOn(MonitorAt(monitors, x, y), 0);
}

}  // namespace

std::unique_ptr<Display> OpenDisplay(const OpenRequest& request, std::string& error) {
  if (request.hackWindow) {
    std::unique_ptr<XConnection> connection = XConnection::OpenFor(*request.hackWindow, error);
    if (connection == nullptr) return nullptr;
    return std::make_unique<HackBackend>(std::move(connection));
  }
  std::unique_ptr<XConnection> connection = XConnection::Open(error);
  if (connection == nullptr) return nullptr;
  MonitorPlan monitors;
  if (request.monitor) {
    // Windows are placed relative to this area: if it starts at left 1920, a window at x 10 goes
    // to 1930 on the root window.
    connection->ShowOn(request.monitor->area, request.monitor->runner);
    monitors = {request.monitor->monitors, request.monitor->takesInput};
  } else if (request.saver) {
    monitors.layout = {WholeScreenOf(*connection)};
  } else {
    ShowOnPointersMonitor(*connection);
  }
  return std::make_unique<X11Backend>(std::move(connection), request.guardianLink,
                                      std::move(monitors));
}

// Empty has two meanings that the caller cannot tell apart: the display could not be opened, or
// WholeScreen found nothing to divide. The connection closes on return.
std::vector<Rect> SaverMonitors() {
  std::string error;
  std::unique_ptr<XConnection> connection = XConnection::Open(error);
  if (connection == nullptr) return {};
  std::vector<Rect> monitors = ReadMonitors(connection->display(), connection->screen());
  if (WholeScreen(monitors, WholeScreenOf(*connection))) return {};
  return monitors;
}

std::unique_ptr<Blackout> CoverBetween(const std::vector<Rect>& monitors) {
  return BetweenMonitors::Open(monitors);
}

std::unique_ptr<LockCover> OpenLockCover(std::string& error) { return XLockCover::Open(error); }

}  // namespace platform::display::x11
