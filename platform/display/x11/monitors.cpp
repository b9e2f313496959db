/*
 * Reads the server's monitors and turns them into a list without overlaps. ReadMonitors asks RandR
 * first and Xinerama only if that gives nothing, then ArrangeMonitors cuts, drops, merges and
 * orders the result. MonitorAt and WholeScreen work on such a list. FollowMonitors subscribes to
 * changes and MonitorsChanged recognises their events, after which the list has to be read again.
 */
#include "display/x11/monitors.h"

#include <algorithm>

// After Xlib: see xlib.h.
#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>

namespace platform::display::x11 {
namespace {

struct Listed {
  Rect area;
  bool primary = false;
};

// Equal rectangles count as inside each other, which ArrangeMonitors has to break the tie for.
bool Inside(const Rect& inner, const Rect& outer) { return inner.Intersect(outer) == inner; }

bool Overlap(const Rect& a, const Rect& b) { return !a.Intersect(b).Empty(); }

// XRRGetMonitors came with RandR 1.5, so having the extension is not enough.
bool HasRandr15(::Display* display) {
  int event = 0;
  int error = 0;
  int major = 0;
  int minor = 0;
  return XRRQueryExtension(display, &event, &error) && XRRQueryVersion(display, &major, &minor) &&
         (major > 1 || (major == 1 && minor >= 5));
}

Rect AreaOf(const XRRMonitorInfo& info) {
  return {info.x, info.y, info.x + info.width, info.y + info.height};
}

// RandR 1.5's active monitors; none without it. A monitor that the server made for an output
// goes when one that a client declared (`xrandr --setmonitor`) is inside it: the declared ones
// split what the output shows.
std::vector<Rect> RandrMonitors(::Display* display, Window root, int& primary) {
  std::vector<Rect> monitors;
  if (!HasRandr15(display)) return monitors;
  int count = 0;
  XRRMonitorInfo* info = XRRGetMonitors(display, root, True, &count);
  for (int i = 0; i < count; ++i) {
    const Rect area = AreaOf(info[i]);
    const bool split = info[i].automatic && std::any_of(info, info + count, [&](const auto& other) {
                         return !other.automatic && Inside(AreaOf(other), area);
                       });
    if (split) continue;
    // The index counts kept monitors, not the server's entries: if entry 0 is skipped and entry 1
    // is primary, this gives 0. It stays untouched when no kept entry is primary.
    if (info[i].primary) primary = static_cast<int>(monitors.size());
    monitors.push_back(area);
  }
  if (info != nullptr) XRRFreeMonitors(info);
  return monitors;
}

// Xinerama's screens, which it lists for the first X screen only.
std::vector<Rect> XineramaMonitors(::Display* display, int screen) {
  std::vector<Rect> monitors;
  int event = 0;
  int error = 0;
  if (screen != 0 || !XineramaQueryExtension(display, &event, &error) ||
      !XineramaIsActive(display)) {
    return monitors;
  }
  int count = 0;
  XineramaScreenInfo* info = XineramaQueryScreens(display, &count);
  for (int i = 0; i < count; ++i) {
    monitors.push_back({info[i].x_org, info[i].y_org, info[i].x_org + info[i].width,
                        info[i].y_org + info[i].height});
  }
  if (info != nullptr) XFree(info);
  return monitors;
}

}  // namespace

std::vector<Rect> ArrangeMonitors(const std::vector<Rect>& listed, int primary,
                                  const Rect& screen) {
  std::vector<Listed> kept;
  for (std::size_t i = 0; i < listed.size(); ++i) {
    const Rect area = listed[i].Intersect(screen);
    // `primary` refers to `listed`, so it is matched here, before dropped entries shift the
    // positions.
    if (!area.Empty()) kept.push_back({area, static_cast<int>(i) == primary});
  }
  // A monitor inside another (the first of two equal ones stays) goes, and gives the other its
  // being the primary one.
  for (std::size_t i = 0; i < kept.size();) {
    // Of two equal monitors the address comparison removes only the later one; without it each
    // would count as inside the other and the first would go.
    const auto outer = std::find_if(kept.begin(), kept.end(), [&](const Listed& other) {
      return &other != &kept[i] && Inside(kept[i].area, other.area) &&
             (other.area != kept[i].area || &other < &kept[i]);
    });
    if (outer == kept.end()) {
      ++i;
      continue;
    }
    // Done before the erase, which can invalidate `outer`. The index stays, as the next monitor
    // moves into its place.
    outer->primary = outer->primary || kept[i].primary;
    kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(i));
  }
  // Two that overlap become one, in the place of the first, until none do.
  for (bool merged = true; merged;) {
    // Each merge starts the search again, because the larger rectangle may reach monitors already
    // passed. With columns 0-100, 200-300 and 50-250 on the same rows, the first and third give
    // 0-250, which then takes in the second. Every merge removes an entry, so this ends.
    merged = false;
    for (std::size_t i = 0; i < kept.size() && !merged; ++i) {
      for (std::size_t j = i + 1; j < kept.size() && !merged; ++j) {
        if (!Overlap(kept[i].area, kept[j].area)) continue;
        kept[i] = {kept[i].area.Union(kept[j].area), kept[i].primary || kept[j].primary};
        kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(j));
        merged = true;
      }
    }
  }
  // Stable, so that the others keep the order of the list.
  std::stable_partition(kept.begin(), kept.end(), [](const Listed& m) { return m.primary; });
  std::vector<Rect> monitors;
  for (const Listed& m : kept) monitors.push_back(m.area);
  // MonitorAt takes front() when no monitor matches, so the list must not be empty.
  if (monitors.empty()) monitors.push_back(screen);
  return monitors;
}

std::vector<Rect> ReadMonitors(::Display* display, int screen) {
  const Rect whole{0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)};
  // -1 matches no index; it stays so with Xinerama, whose list then keeps its order.
  int primary = -1;
  std::vector<Rect> listed = RandrMonitors(display, RootWindow(display, screen), primary);
  if (listed.empty()) listed = XineramaMonitors(display, screen);
  return ArrangeMonitors(listed, primary, whole);
}

const Rect& MonitorAt(const std::vector<Rect>& monitors, int x, int y) {
  const auto at = std::find_if(monitors.begin(), monitors.end(),
                               [&](const Rect& monitor) { return monitor.Contains(x, y); });
  // The reference points into `monitors` and is valid only as long as that vector; MonitorOf
  // copies the Rect before its temporary list goes.
  return at != monitors.end() ? *at : monitors.front();
}

bool WholeScreen(const std::vector<Rect>& monitors, const Rect& screen) {
  return monitors.size() == 1 && monitors.front() == screen;
}

bool FollowMonitors(::Display* display, Window root) {
  if (!HasRandr15(display)) return false;
  XRRSelectInput(display, root,
                 RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
  return true;
}

bool MonitorsChanged(::Display* display, const XEvent& event) {
  int first = 0;
  int error = 0;
  if (!XRRQueryExtension(display, &first, &error)) return false;
  // An extension's event numbers start at a base that the server assigns, so they are compared
  // relative to it.
  if (event.type == first + RRScreenChangeNotify) {
    XEvent copy = event;
    // Updates the screen size that Xlib caches, which ReadMonitors gets from DisplayWidth and
    // DisplayHeight. The call takes a non-const event, hence the copy.
    XRRUpdateConfiguration(&copy);
    return true;
  }
  return event.type == first + RRNotify;
}

}  // namespace platform::display::x11
