/*
 * Creates a black window for each covered screen in the constructor and keeps it until the
 * destructor; Show and Hide only map and unmap. The ids stand in windows_ in screen order, which
 * On relies on. Show and Hide do not flush, so their requests go out with the caller's next flush
 * or round trip.
 */
#include "display/x11/screen_covers.h"

#include <unistd.h>

#include <algorithm>

#include "display/x11/run_windows.h"

namespace platform::display::x11 {

ScreenCovers::ScreenCovers(::Display* display, std::optional<int> except)
    : display_(display), except_(except) {
  for (int screen = 0; screen < ScreenCount(display); ++screen) {
    // An empty except equals no number, so then every screen gets a cover.
    if (screen == except) continue;
    XSetWindowAttributes attributes{};
    attributes.background_pixel = BlackPixel(display, screen);
    attributes.override_redirect = True;
    windows_.push_back(XCreateWindow(display, RootWindow(display, screen), 0, 0,
                                     static_cast<unsigned>(DisplayWidth(display, screen)),
                                     static_cast<unsigned>(DisplayHeight(display, screen)), 0,
                                     CopyFromParent, InputOutput, CopyFromParent,
                                     CWBackPixel | CWOverrideRedirect, &attributes));
    // The savers that this process runs, one on each monitor, leave its covers where they are.
    MarkRun(display, windows_.back(), getpid());
  }
}

ScreenCovers::~ScreenCovers() {
  for (Window window : windows_) XDestroyWindow(display_, window);
}

void ScreenCovers::Show() {
  for (Window window : windows_) XMapRaised(display_, window);
  shown_ = true;
}

Window ScreenCovers::On(int screen) const {
  // Screens after the excepted one sit one place earlier: with except 1, screens 0, 2 and 3 are at
  // indices 0, 1 and 2.
  return windows_[static_cast<std::size_t>(screen - (except_ && *except_ < screen ? 1 : 0))];
}

bool ScreenCovers::Holds(Window window) const {
  return std::find(windows_.begin(), windows_.end(), window) != windows_.end();
}

void ScreenCovers::Hide() {
  for (Window window : windows_) XUnmapWindow(display_, window);
  shown_ = false;
}

}  // namespace platform::display::x11
