// A stand-in for xscreensaver's daemon, as the daemon is when it starts a hack: it has saved a
// copy of the desktop as the screenshot pixmap of its window, which covers the screen (or a part
// of it) unmanaged and takes the button presses, and it holds the keyboard and the pointer.
#pragma once

#include <X11/Xlib.h>

#include <string>

namespace x11test {

// A window's id as xscreensaver writes it into XSCREENSAVER_WINDOW and --window-id: "0x..." in
// hexadecimal.
std::string Hex(Window window);

class StandInDaemon {
 public:
  // `grab`: whether it holds the keyboard and the pointer.
  StandInDaemon(const std::string& display, int x, int y, int width, int height, bool grab = true);
  ~StandInDaemon();
  StandInDaemon(const StandInDaemon&) = delete;
  StandInDaemon& operator=(const StandInDaemon&) = delete;

  Window window() const { return window_; }
  // A child window inside the daemon's, as the settings program's preview is; `screenshot`: with
  // a copy of the whole screen on it, as the settings program leaves one on its preview; filled
  // with the pixel value `background` until something draws on it.
  Window MakeChild(int x, int y, int width, int height, bool screenshot = false,
                   unsigned long background = 0);
  void Resize(int width, int height);
  void DestroyWindow();

 private:
  ::Display* d_ = nullptr;
  Window window_ = None;
  Pixmap screenshot_ = None;   // of the daemon's window
  Pixmap wholeScreen_ = None;  // of the whole screen, for a preview
};

}  // namespace x11test
