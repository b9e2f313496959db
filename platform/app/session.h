// A run of the program: the display, GDI's state and the window manager's, which holds the
// display; the states are the current ones for as long as the session lives. When it ends, the
// windows still there are destroyed, the objects still alive freed, and whatever was current before
// is current again; nothing of the platform outlives it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "display/display.h"
#include "gdi/gdi_state.h"
#include "user/user_state.h"
#include "windows.h"

namespace platform::app {

using WinMainProc = int (*)(HINSTANCE, HINSTANCE, LPSTR, int);

// Whether the program sees another instance that runs with the same Windows directory (One),
// or runs beside any number of its kind and sees none (Many), or is one of the savers that run
// one on each monitor, whose runner holds the instance lock for them all (Held): it sees none,
// but keeps its settings as One does.
enum class Instances { One, Many, Held };

// What a saver does with the display before anything of it shows, when it is the only saver of
// its Windows directory; false ends the program with kStatusCouldNotLock, or with the display's
// end status when the display has gone away.
using BeforeSaver = std::function<bool(display::Display&)>;

class Session {
 public:
  // On the null display: a 640x480 screen that shows nothing, with no input.
  Session();
  // The screen is the display's: it holds what the display showed at start, and the desktop.
  explicit Session(std::unique_ptr<display::Display> display);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Tells `observer` of the frames of the run from now on; it must outlive the run.
  void Observe(user::FrameObserver& observer);

  // Runs the program with the command line until WinMain returns, then lets go of the icons it
  // loaded; the status with which the platform ended it, if it did (the display lost, a wait for
  // input that would never end, the recording done, a frame not written), else WinMain's
  // result. The screen is captured once
  // the instance lock is taken and `beforeSaver` has agreed, so that a saver that cannot lock
  // shows nothing; where the display withholds it, the built-in desktop picture stands in. A
  // saver (Instances::One) holds a snapshot of its settings for the whole run, and ends with
  // kStatusCouldNotLock, showing nothing, when it cannot read them at all.
  int Run(const std::string& commandLine, WinMainProc winMain, Instances instances = Instances::One,
          const BeforeSaver& beforeSaver = {});

  // After Run: whether the program ended itself, through its own PostQuitMessage, with no status
  // of the platform's. A saver ends so only once its close has been allowed, which for a
  // protected one means the password was accepted.
  bool EndedByProgram() const;
  // After Run: whether the display ended the saver's lock itself (display::Display::LockEnded).
  bool LockEndedByDisplay() const { return display_->LockEnded(); }
  // After Run: whether it saw another instance of the same Windows directory running.
  bool SawAnotherInstance() const { return sawAnother_; }

 private:
  std::unique_ptr<display::Display> display_;
  std::unique_ptr<gdi::GdiState> gdi_;
  std::unique_ptr<user::UserState> user_;
  gdi::GdiState* previousGdi_;
  user::UserState* previousUser_;
  bool sawAnother_ = false;
};

}  // namespace platform::app
