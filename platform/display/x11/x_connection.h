// The connection to the X server and what the backend keeps of it for its whole life: the
// screen's size and format, the atoms it uses, a graphics context and an invisible cursor.
#pragma once

#include <memory>
#include <string>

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
};

class XConnection {
 public:
  // Opens the display that $DISPLAY names and installs the error handlers. nullptr, with
  // `error` set, when there is none or when its screen is not one of 32-bit XRGB pixels (24 or
  // 32-bit TrueColor).
  static std::unique_ptr<XConnection> Open(std::string& error);
  ~XConnection();
  XConnection(const XConnection&) = delete;
  XConnection& operator=(const XConnection&) = delete;

  ::Display* display() const { return display_; }
  int screen() const { return screen_; }
  Window root() const { return root_; }
  Visual* visual() const { return visual_; }
  int depth() const { return depth_; }
  int width() const { return width_; }
  int height() const { return height_; }
  GC gc() const { return gc_; }
  Cursor invisibleCursor() const { return invisibleCursor_; }
  const Atoms& atoms() const { return atoms_; }

  // Waits until the server has handled every request sent so far; false when one of them
  // failed. Other protocol errors are ignored: a request on a window that has just gone away
  // must not end the program.
  bool SyncSucceeded();

  // True once the server has gone away. Xlib calls then return at once with nothing done, and
  // the program must end; freeing what the client holds still works.
  static bool Lost();

 private:
  explicit XConnection(::Display* display);
  std::string UnsupportedFormat() const;

  ::Display* display_;
  int screen_;
  Window root_;
  Visual* visual_;
  int depth_;
  int width_;
  int height_;
  GC gc_;
  Cursor invisibleCursor_;
  Atoms atoms_;
};

}  // namespace platform::display::x11
