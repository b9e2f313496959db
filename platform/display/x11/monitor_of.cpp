/*
 * Finds the window's middle by translating its corner to root coordinates and adding half its
 * size, then looks it up in a freshly read monitor list.
 */
#include "display/x11/monitor_of.h"

#include "display/x11/monitors.h"

namespace platform::display::x11 {

Rect MonitorOf(XConnection& connection) {
  ::Display* display = connection.display();
  int x = 0;
  int y = 0;
  Window child = None;
  XTranslateCoordinates(display, connection.target(), connection.root(), 0, 0, &x, &y, &child);
  return MonitorAt(ReadMonitors(display, connection.screen()), x + connection.width() / 2,
                   y + connection.height() / 2);
}

}  // namespace platform::display::x11
