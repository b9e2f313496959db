/*
 * Opens an X connection, gathers what drawing needs, and turns errors into flags instead of
 * letting Xlib end the process. OpenFor does the work and Open adds a check of the pixel format.
 * Protocol errors set one flag shared by all connections, so a check has to clear it, wait for the
 * server's reply and read it at once. Loss of the server is kept per connection and lasts.
 */
#include "display/x11/x_connection.h"

#include <poll.h>

#include <array>
#include <cstdio>
#include <cstdlib>

namespace platform::display::x11 {
namespace {

bool g_requestFailed = false;

// Xlib's default handler would print the error and exit. Xlib ignores the value returned here, so
// the flag is the only trace of the failure.
int OnProtocolError(::Display*, XErrorEvent*) {
  g_requestFailed = true;
  return 0;
}

// Instead of Xlib's own message: ours comes from ContinueWithoutServer.
int OnConnectionLost(::Display*) { return 0; }

// The names, the indexes returned and the members of Atoms must keep the same order; an atom added
// in only one place shifts those after it. Interning them together costs one round trip instead of
// 14.
Atoms InternAtoms(::Display* display) {
  // In the order of Atoms' members.
  std::array<const char*, 14> names = {"_NET_WM_NAME",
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
                                       "_NET_WM_ICON",
                                       "_NET_WM_USER_TIME",
                                       "_QUARBEL_TIMESTAMP"};
  std::array<Atom, names.size()> atoms{};
  XInternAtoms(display, const_cast<char**>(names.data()), names.size(), False, atoms.data());
  return {atoms[0], atoms[1], atoms[2], atoms[3],  atoms[4],  atoms[5],  atoms[6],
          atoms[7], atoms[8], atoms[9], atoms[10], atoms[11], atoms[12], atoms[13]};
}

// The empty bitmap is also the mask, so no pixel of the cursor is painted and its colour does not
// matter. The pixmap may be freed at once, as the cursor does not depend on it.
Cursor MakeInvisibleCursor(::Display* display, Window root) {
  const char noBits[1] = {0};
  const Pixmap empty = XCreateBitmapFromData(display, root, noBits, 1, 1);
  XColor black{};
  const Cursor cursor = XCreatePixmapCursor(display, empty, empty, &black, &black, 0, 0);
  XFreePixmap(display, empty);
  return cursor;
}

// Depth and storage differ: depth 24 is commonly stored in 32 bits. The result is 0 when the
// server lists no format for the depth, which UnsupportedFormat then rejects.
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
  std::unique_ptr<XConnection> connection = OpenFor(None, error);
  if (connection == nullptr) return nullptr;
  error = connection->UnsupportedFormat();
  if (!error.empty()) return nullptr;
  return connection;
}

std::unique_ptr<XConnection> XConnection::OpenFor(Window target, std::string& error) {
  XSetErrorHandler(OnProtocolError);
  XSetIOErrorHandler(OnConnectionLost);
  ::Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    const char* name = std::getenv("DISPLAY");
    error = std::string("cannot open display ") + (name != nullptr && *name ? name : "(none)");
    return nullptr;
  }
  const Window window = target != None ? target : DefaultRootWindow(display);
  XWindowAttributes attributes{};
  // Cleared first so that an older failure is not blamed on this window. XGetWindowAttributes
  // waits for the reply, so an error for a bad window has arrived when the flag is read.
  g_requestFailed = false;
  const bool found = XGetWindowAttributes(display, window, &attributes) != 0 && !g_requestFailed;
  g_requestFailed = false;
  if (!found) {
    char text[64];
    std::snprintf(text, sizeof(text), "there is no window 0x%lx on the X display", window);
    error = text;
    XCloseDisplay(display);
    return nullptr;
  }
  std::unique_ptr<XConnection> connection(new XConnection(display, window, attributes));
  // Xlib keeps this raw address, so the object must stay where it is. Moving the unique_ptr does
  // not move the object, and copying is deleted.
  XSetIOErrorExitHandler(display, &XConnection::ContinueWithoutServer, connection.get());
  return connection;
}

XConnection::XConnection(::Display* display, Window target, const XWindowAttributes& attributes)
    : display_(display),
      target_(target),
      screen_(XScreenNumberOfScreen(attributes.screen)),
      root_(attributes.root),
      visual_(attributes.visual),
      depth_(attributes.depth),
      width_(attributes.width),
      height_(attributes.height),
      atoms_(InternAtoms(display)) {
  XGCValues values{};
  // Otherwise each copy made with this context could send GraphicsExpose or NoExpose events, which
  // would wake Await for nothing.
  values.graphics_exposures = False;
  gc_ = XCreateGC(display, target_, GCGraphicsExposures, &values);
  invisibleCursor_ = MakeInvisibleCursor(display, root_);
}

// Sends nothing to the server: windows made earlier stay where they are, so this has to come
// before the first one.
void XConnection::ShowOn(const Rect& area, long runner) {
  originX_ = area.left;
  originY_ = area.top;
  width_ = area.Width();
  height_ = area.Height();
  runner_ = runner;
}

XConnection::~XConnection() {
  XFreeCursor(display_, invisibleCursor_);
  XFreeGC(display_, gc_);
  XCloseDisplay(display_);
}

std::string XConnection::UnsupportedFormat() const {
  const std::string supported = "; only TrueColor screens of 15, 16, 24 and 30 bits are supported";
  const std::string screen = "the X display's " + std::to_string(depth_) + "-bit screen";
  if (visual_->c_class != TrueColor) return screen + " is not TrueColor" + supported;
  const int bits = BitsPerPixel(display_, depth_);
  // A TrueColor screen of depth 24 passes when stored in 32 bits, but is refused when its pixels
  // are packed in 24.
  if (bits != 16 && bits != 32) {
    return screen + " stores its pixels in " + std::to_string(bits) + " bits" + supported;
  }
  return {};
}

void XConnection::Await(int timeoutMs, int alsoFd) {
  XFlush(display_);
  // Events that Xlib has already read no longer make the socket readable, so poll could sleep
  // although there is work to do.
  if (XEventsQueued(display_, QueuedAlready) > 0) return;
  pollfd fds[2] = {{ConnectionNumber(display_), POLLIN, 0}, {alsoFd, POLLIN, 0}};
  // A timeout, a signal and input all end the wait alike; the caller has to look for itself what
  // has come.
  poll(fds, alsoFd < 0 ? 1 : 2, timeoutMs);
}

// The server handles requests in order, so errors for those still unanswered arrive before XSync
// returns. Failures that an earlier call has already read in are cleared here and do not count.
bool XConnection::SyncSucceeded() {
  g_requestFailed = false;
  XSync(display_, False);
  const bool succeeded = !g_requestFailed;
  g_requestFailed = false;
  return succeeded;
}

// The server has gone away. Say so once; the program then ends in its own way, through
// WaitForInput, which sees Lost(). Xlib calls this after the handler above, and would end the
// process if it were not set. Since libX11 1.7 a handler that returns makes the failed call, and
// every later one on the broken connection, return at once with nothing done.
void XConnection::ContinueWithoutServer(::Display*, void* connection) {
  XConnection& c = *static_cast<XConnection*>(connection);
  if (!c.lost_) std::fputs("quarbel: lost the connection to the X display\n", stderr);
  c.lost_ = true;
}

}  // namespace platform::display::x11
