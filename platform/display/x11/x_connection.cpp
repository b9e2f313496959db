#include "display/x11/x_connection.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace platform::display::x11 {
namespace {

bool g_lost = false;
bool g_requestFailed = false;

int OnProtocolError(::Display*, XErrorEvent*) {
  g_requestFailed = true;
  return 0;
}

// The server has gone away. Say so once; the program then ends in its own way, through
// WaitForInput, which sees Lost().
int OnConnectionLost(::Display*) {
  if (!g_lost) std::fputs("quarbel: lost the connection to the X display\n", stderr);
  g_lost = true;
  return 0;
}

// Xlib calls this after the handler above, and would end the process if it were not set. Since
// libX11 1.7 a handler that returns makes the failed call, and every later one on the broken
// connection, return at once with nothing done.
void ContinueWithoutServer(::Display*, void*) {}

Atoms InternAtoms(::Display* display) {
  // In the order of Atoms' members.
  std::array<const char*, 12> names = {"_NET_WM_NAME",
                                       "UTF8_STRING",
                                       "_MOTIF_WM_HINTS",
                                       "_NET_ACTIVE_WINDOW",
                                       "WM_PROTOCOLS",
                                       "WM_DELETE_WINDOW",
                                       "_NET_WM_WINDOW_TYPE",
                                       "_NET_WM_WINDOW_TYPE_DIALOG",
                                       "_NET_WM_WINDOW_TYPE_NORMAL",
                                       "_NET_WM_STATE",
                                       "_NET_WM_STATE_SKIP_TASKBAR",
                                       "_NET_WM_ICON"};
  std::array<Atom, names.size()> atoms{};
  XInternAtoms(display, const_cast<char**>(names.data()), names.size(), False, atoms.data());
  return {atoms[0], atoms[1], atoms[2], atoms[3], atoms[4],  atoms[5],
          atoms[6], atoms[7], atoms[8], atoms[9], atoms[10], atoms[11]};
}

Cursor MakeInvisibleCursor(::Display* display, Window root) {
  const char noBits[1] = {0};
  const Pixmap empty = XCreateBitmapFromData(display, root, noBits, 1, 1);
  XColor black{};
  const Cursor cursor = XCreatePixmapCursor(display, empty, empty, &black, &black, 0, 0);
  XFreePixmap(display, empty);
  return cursor;
}

int BitsPerPixel(::Display* display, int depth) {
  int count = 0;
  XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
  int bits = 0;
  for (int i = 0; i < count; ++i) {
    if (formats[i].depth == depth) bits = formats[i].bits_per_pixel;
  }
  XFree(formats);
  return bits;
}

}  // namespace

std::unique_ptr<XConnection> XConnection::Open(std::string& error) {
  XSetErrorHandler(OnProtocolError);
  XSetIOErrorHandler(OnConnectionLost);
  ::Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    const char* name = std::getenv("DISPLAY");
    error = std::string("cannot open display ") + (name != nullptr && *name ? name : "(none)");
    return nullptr;
  }
  XSetIOErrorExitHandler(display, ContinueWithoutServer, nullptr);
  std::unique_ptr<XConnection> connection(new XConnection(display));
  error = connection->UnsupportedFormat();
  if (!error.empty()) return nullptr;
  return connection;
}

XConnection::XConnection(::Display* display)
    : display_(display),
      screen_(DefaultScreen(display)),
      root_(RootWindow(display, screen_)),
      visual_(DefaultVisual(display, screen_)),
      depth_(DefaultDepth(display, screen_)),
      width_(DisplayWidth(display, screen_)),
      height_(DisplayHeight(display, screen_)),
      atoms_(InternAtoms(display)) {
  XGCValues values{};
  values.graphics_exposures = False;
  gc_ = XCreateGC(display, root_, GCGraphicsExposures, &values);
  invisibleCursor_ = MakeInvisibleCursor(display, root_);
}

XConnection::~XConnection() {
  XFreeCursor(display_, invisibleCursor_);
  XFreeGC(display_, gc_);
  XCloseDisplay(display_);
}

std::string XConnection::UnsupportedFormat() const {
  const std::string supported = "; only 24 and 32-bit TrueColor screens are supported";
  if (depth_ != 24 && depth_ != 32) {
    return "the X display's screen depth is " + std::to_string(depth_) + " bits" + supported;
  }
  if (visual_->c_class != TrueColor || visual_->red_mask != 0xFF0000 ||
      visual_->green_mask != 0x00FF00 || visual_->blue_mask != 0x0000FF) {
    return "the X display's " + std::to_string(depth_) +
           "-bit screen is not TrueColor with 8-bit red, green and blue" + supported;
  }
  const int bits = BitsPerPixel(display_, depth_);
  if (bits != 32) {
    return "the X display stores its " + std::to_string(depth_) + "-bit pixels in " +
           std::to_string(bits) + " bits; only 32 bits per pixel are supported";
  }
  return {};
}

bool XConnection::SyncSucceeded() {
  g_requestFailed = false;
  XSync(display_, False);
  const bool succeeded = !g_requestFailed;
  g_requestFailed = false;
  return succeeded;
}

bool XConnection::Lost() { return g_lost; }

}  // namespace platform::display::x11
