/*
 * Plays the daemon's part over one Xlib connection of its own: the constructor copies the root
 * window into two pixmaps, then maps an unmanaged window that names the smaller copy in a
 * property. MakeChild puts windows inside it that may name the whole-screen copy instead. Every
 * method that changes a window ends in XSync, so the server has carried out the change when the
 * call returns. Closing the connection releases the pixmaps, windows and grabs.
 */
#include "stand_in_daemon.h"

#include <X11/Xatom.h>

#include <cstdio>

namespace x11test {

std::string Hex(Window window) {
  char text[32];
  std::snprintf(text, sizeof(text), "0x%lx", window);
  return text;
}

StandInDaemon::StandInDaemon(const std::string& display, int x, int y, int width, int height,
                             bool grab) {
  d_ = XOpenDisplay(display.c_str());
  const int screen = DefaultScreen(d_);
  const Window root = RootWindow(d_, screen);
  screenshot_ = XCreatePixmap(d_, root, width, height, DefaultDepth(d_, screen));
  const int screenWidth = DisplayWidth(d_, screen);
  const int screenHeight = DisplayHeight(d_, screen);
  wholeScreen_ = XCreatePixmap(d_, root, screenWidth, screenHeight, DefaultDepth(d_, screen));
  GC gc = XCreateGC(d_, root, 0, nullptr);
  // Without IncludeInferiors a copy from the root leaves out whatever its child windows cover,
  // that is, the applications on the desktop.
  XSetSubwindowMode(d_, gc, IncludeInferiors);
  // Both copies come before the window is mapped, or it would show in them.
  XCopyArea(d_, root, screenshot_, gc, x, y, width, height, 0, 0);
  XCopyArea(d_, root, wholeScreen_, gc, 0, 0, screenWidth, screenHeight, 0, 0);
  XFreeGC(d_, gc);
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.background_pixel = BlackPixel(d_, screen);
  window_ = XCreateWindow(d_, root, x, y, width, height, 0, CopyFromParent, InputOutput,
                          CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
  const Atom property = XInternAtom(d_, "_SCREENSAVER_SCREENSHOT", False);
  XChangeProperty(d_, window_, property, XA_PIXMAP, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&screenshot_), 1);
  // X lets only one client select ButtonPress on a window, so another client that asks for it here
  // gets BadAccess.
  XSelectInput(d_, window_, ButtonPressMask | KeyPressMask);
  XMapRaised(d_, window_);
  XSync(d_, False);
  // A grab fails with GrabNotViewable on an unmapped window, so it has to follow XMapRaised.
  if (grab) {
    XGrabKeyboard(d_, window_, False, GrabModeAsync, GrabModeAsync, CurrentTime);
    XGrabPointer(d_, window_, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None,
                 CurrentTime);
    XSync(d_, False);
  }
}

StandInDaemon::~StandInDaemon() {
  if (d_ != nullptr) XCloseDisplay(d_);
}

Window StandInDaemon::MakeChild(int x, int y, int width, int height, bool screenshot,
                                unsigned long background) {
  const Window child = XCreateSimpleWindow(d_, window_, x, y, width, height, 0, 0, background);
  if (screenshot) {
    XChangeProperty(d_, child, XInternAtom(d_, "_SCREENSAVER_SCREENSHOT", False), XA_PIXMAP, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(&wholeScreen_), 1);
  }
  XMapWindow(d_, child);
  XSync(d_, False);
  return child;
}

void StandInDaemon::Resize(int width, int height) {
  XResizeWindow(d_, window_, width, height);
  XSync(d_, False);
}

// Takes the children along; window() still returns the old id afterwards.
void StandInDaemon::DestroyWindow() {
  XDestroyWindow(d_, window_);
  XSync(d_, False);
}

}  // namespace x11test
