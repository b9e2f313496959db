// The connection to the X server and what the backend keeps of it for its whole life: the
// screen's size and format, the atoms it uses, a graphics context and an invisible cursor.
#pragma once

#include <memory>
#include <string>

#include "base/region.h"
#include "display/x11/xlib.h"

namespace platform::display::x11 {

struct Atoms {
  Atom netWmName;
  Atom utf8String;
  Atom motifWmHints;
  Atom netActiveWindow;
  Atom wmProtocols;
  Atom wmDeleteWindow;
  Atom netWmWindowType;
  Atom netWmWindowTypeDialog;
  Atom netWmWindowTypeNormal;
  Atom netWmState;
  Atom netWmStateSkipTaskbar;
  Atom netWmIcon;
  Atom netWmUserTime;
  Atom quarbelTimestamp;
};

class XConnection {
 public:
  // Opens the display that $DISPLAY names and installs the error handlers. nullptr, with
  // `error` set, when there is none or when its screen is not TrueColor of 16 or 32 bits per
  // pixel (depths 15, 16, 24, 30 and 32).
  static std::unique_ptr<XConnection> Open(std::string& error);
  // Opens the display to draw into another program's window (None: the default screen's root
  // window): its screen, size, visual and depth are the connection's. nullptr, with `error`
  // set, when there is no display or no such window; the window's format is not checked (see
  // UnsupportedFormat).
  static std::unique_ptr<XConnection> OpenFor(Window target, std::string& error);
  ~XConnection();
  XConnection(const XConnection&) = delete;
  XConnection& operator=(const XConnection&) = delete;

  ::Display* display() const { return display_; }
  // The window drawn into: the one given to OpenFor, else the root window.
  Window target() const { return target_; }
  int screen() const { return screen_; }
  Window root() const { return root_; }
  Visual* visual() const { return visual_; }
  int depth() const { return depth_; }
  // The program's screen: the whole of the target, or the part of the root window that ShowOn
  // gives. The program's screen coordinates are relative to its top-left corner, at (originX,
  // originY) on the root window.
  int width() const { return width_; }
  int height() const { return height_; }
  int originX() const { return originX_; }
  int originY() const { return originY_; }
  // Makes `area` of the root window (one monitor) the program's screen. `runner`, when not 0, is
  // the process that runs a saver like this one on each monitor: their windows and its covers are
  // marked with it (run_windows.h).
  void ShowOn(const Rect& area, long runner);
  long runner() const { return runner_; }
  GC gc() const { return gc_; }
  Cursor invisibleCursor() const { return invisibleCursor_; }
  const Atoms& atoms() const { return atoms_; }

  // Sends the requests buffered so far and waits until the server sends something, `alsoFd`
  // (when not -1) is readable, or `timeoutMs` have passed (-1: no limit).
  void Await(int timeoutMs, int alsoFd = -1);

  // Waits until the server has handled every request sent so far; false when one of them
  // failed. Other protocol errors are ignored: a request on a window that has just gone away
  // must not end the program.
  bool SyncSucceeded();

  // True once the server has gone away. Xlib calls then return at once with nothing done, and
  // the program must end; freeing what the client holds still works.
  bool Lost() const { return lost_; }

  // Why the pixels of the connection's visual cannot be drawn in; empty when they can.
  std::string UnsupportedFormat() const;

 private:
  XConnection(::Display* display, Window target, const XWindowAttributes& attributes);
  static void ContinueWithoutServer(::Display* display, void* connection);

  ::Display* display_;
  Window target_;
  int screen_;
  Window root_;
  Visual* visual_;
  int depth_;
  int width_;
  int height_;
  int originX_ = 0;
  int originY_ = 0;
  long runner_ = 0;
  GC gc_;
  Cursor invisibleCursor_;
  Atoms atoms_;
  bool lost_ = false;
};

}  // namespace platform::display::x11
