// Opening the display that the program runs on, on whichever backend the environment names, so
// that the program's start-up code names no backend. Defined by platform_display_backends
// (display/backends/), which links every backend.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/region.h"
#include "display/blackout.h"
#include "display/display.h"
#include "display/lock_cover.h"

namespace platform::display {

// The backend that the command line asks for: the one that the environment names
// (Automatic), or X11 or Wayland whatever the environment says.
enum class BackendChoice { Automatic, X11, Wayland };

// One of the savers that run one on each monitor, each with the monitor as its screen.
struct MonitorShare {
  Rect area;                   // the saver's screen: a part of the X screen
  std::vector<Rect> monitors;  // all of them, as SaverMonitors listed them
  // The process that runs the savers: their windows and its covers leave each other in place.
  long runner = 0;
  // Unguarded: whether this saver takes the keyboard and the pointer (one saver of them does).
  bool takesInput = true;
};

// What the command line asks of the display.
struct OpenRequest {
  BackendChoice backend = BackendChoice::Automatic;
  // Saver mode: a backend that runs nothing but the saver (Wayland's) serves only this.
  bool saver = false;
  // Unset: the program shows windows of its own (saver or configuration mode). Set: it draws, as
  // an xscreensaver hack, into the window of another program that this names (0: the screen's
  // root window), and creates no window of its own.
  std::optional<unsigned long> hackWindow;
  // Set: a protected saver that runs under a guardian, which holds the keyboard and the pointer
  // and hands their events over this descriptor; the display then takes no grabs of its own
  // (unless the guardian is gone) and reads its input from there.
  std::optional<int> guardianLink;
  // Set: a saver on one monitor of several. Unset, a saver has the whole screen (and ends with
  // kStatusMonitorsChanged should the X screen get monitors), and the configuration dialog the
  // monitor with the pointer on it.
  std::optional<MonitorShare> monitor;
  // A protected saver's run. On Wayland, where the compositor gives the input (and the session
  // lock's surfaces on every output) to one client alone, it runs as one saver on every output.
  bool protectedSaver = false;
};

// The display for the request. nullptr when there is no usable one, with `error` saying why
// (for X11: "cannot open display NAME", "(none)" when $DISPLAY is unset; "the X display's N-bit
// screen is not TrueColor; ..."; or that the hack's window does not exist). When the display goes
// away later, the backend says so on standard error and WaitForInput returns false, with
// kStatusDisplayLost as the end status.
std::unique_ptr<Display> OpenDisplay(const OpenRequest& request, std::string& error);

// The monitors that savers show on, one saver each, the primary one first, as the backend lists
// them (X11: RandR, else Xinerama; Wayland: the outputs in the compositor's space, for an
// unprotected saver); none when one saver shows on the whole screen, as on a backend that has no
// such list, or on a display that cannot be opened.
std::vector<Rect> SaverMonitors(const OpenRequest& request);

// Black over what lies between `monitors` (as SaverMonitors listed them) on the backend that
// OpenDisplay opens for the request; nullptr when nothing lies between them, as on Wayland, whose
// outputs leave nothing to cover between them (the compositor shows nothing there).
std::unique_ptr<Blackout> CoverBetween(const OpenRequest& request,
                                       const std::vector<Rect>& monitors);

// The guardian's cover, on the backend that OpenDisplay opens for the request (saver mode);
// nullptr, with `error` set, when there is no display or the backend has no such cover, or needs
// none (a compositor's session lock stays locked by itself).
std::unique_ptr<LockCover> OpenLockCover(const OpenRequest& request, std::string& error);

}  // namespace platform::display
