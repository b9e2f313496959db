// One saver on each monitor. Each runs in a child process of its own with its monitor as its
// screen, as xscreensaver runs one hack on each monitor; the process that starts them (the
// runner) holds the instance lock for them all and keeps what lies between the monitors black
// (display::CoverBetween). Unguarded, the saver on the first monitor takes
// the keyboard and the pointer, as a lone saver does, and so gets every key and movement; when
// one saver ends, the runner ends the others and ends with its status. A protected saver's
// guardian runs them its own way (guardian.h).
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "app/session.h"
#include "base/region.h"
#include "display/open_display.h"
#include "kernel/instance_lock.h"

namespace platform::app {

class GuardianLink;

// Runs one saver on the display that `request` opens, under a guardian when `link` is set, and
// seeing other instances as `instances` says; returns its status.
using SaverProgram = std::function<int(const display::OpenRequest& request,
                                       const GuardianLink* link, Instances instances)>;

// The monitors that the savers of a run show on, as the display lists them now: none when one
// saver has the whole screen (it then takes the instance lock itself, as ever), and none beside
// another saver of the same Windows directory, which that one saver then sees. For several, the
// runner holds the instance lock for them all while the layout lives.
struct MonitorLayout {
  std::vector<Rect> monitors;
  std::optional<kernel::InstanceLock> lock;

  Instances instances() const { return lock ? Instances::Held : Instances::One; }
};
MonitorLayout ReadLayout(const display::OpenRequest& request);

// What each saver on `monitors` opens (one for each; `request` alone when there are none): its
// monitor, all of them, and the runner `runner`. Unguarded, only the first takes the input.
std::vector<display::OpenRequest> MonitorRequests(const display::OpenRequest& request,
                                                  const std::vector<Rect>& monitors, long runner,
                                                  bool guarded);

// Runs the saver of an unprotected run: alone on the whole screen, or one on each monitor, as
// the display lists them; when the monitors change while it runs, it starts again on the new
// ones. Returns the status of the saver that ended first.
int RunUnguarded(const display::OpenRequest& request, const SaverProgram& program);

}  // namespace platform::app
