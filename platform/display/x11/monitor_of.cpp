#include "display/x11/monitor_of.h"

#include <X11/extensions/Xrandr.h>

#include <optional>

namespace platform::display::x11 {

Rect MonitorOf(XConnection& connection) {
  ::Display* display = connection.display();
  const Rect screen{0, 0, DisplayWidth(display, connection.screen()),
                    DisplayHeight(display, connection.screen())};
  int x = 0;
  int y = 0;
  Window child = None;
  XTranslateCoordinates(display, connection.target(), connection.root(), 0, 0, &x, &y, &child);
  x += connection.width() / 2;
  y += connection.height() / 2;
  int eventBase = 0;
  int errorBase = 0;
  int major = 0;
  int minor = 0;
  if (!XRRQueryExtension(display, &eventBase, &errorBase) ||
      !XRRQueryVersion(display, &major, &minor) || major * 100 + minor < 105) {
    return screen;
  }
  int count = 0;
  XRRMonitorInfo* monitors = XRRGetMonitors(display, connection.root(), True, &count);
  const auto size = [](const Rect& r) { return static_cast<long long>(r.Width()) * r.Height(); };
  std::optional<Rect> found;
  for (int i = 0; i < count; ++i) {
    const XRRMonitorInfo& m = monitors[i];
    const Rect area{m.x, m.y, m.x + m.width, m.y + m.height};
    if (area.Contains(x, y) && (!found || size(area) < size(*found))) found = area;
  }
  if (monitors != nullptr) XRRFreeMonitors(monitors);
  return found.value_or(screen);
}

}  // namespace platform::display::x11
