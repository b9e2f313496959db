/*
 * Carries input events between two processes as small fixed-size packets over a socket.
 * ForwardInput() packs the fields that matter from a core event, and ReceiveInput() builds an
 * event again for the receiver's own display and root window. Neither waits: a full link fails the
 * send, and an empty one gives nullopt.
 */
#include "display/x11/forwarded_input.h"

#include <sys/socket.h>

#include <cerrno>
#include <cstdint>

namespace platform::display::x11 {
namespace {

// Six fields of four bytes make 24 bytes without padding. The packet travels as raw memory, so
// both ends must share this layout and byte order.
struct Packet {
  std::int32_t type;
  std::uint32_t code;  // key code or button
  std::uint32_t state;
  std::uint32_t time;
  std::int32_t x;  // on the root window
  std::int32_t y;
};

}  // namespace

bool ForwardInput(int link, const XEvent& event) {
  Packet packet{};
  switch (event.type) {
    case KeyPress:
    case KeyRelease:
      packet = {event.type,        event.xkey.keycode,
                event.xkey.state,  static_cast<std::uint32_t>(event.xkey.time),
                event.xkey.x_root, event.xkey.y_root};
      break;
    case ButtonPress:
    case ButtonRelease:
      packet = {event.type,           event.xbutton.button,
                event.xbutton.state,  static_cast<std::uint32_t>(event.xbutton.time),
                event.xbutton.x_root, event.xbutton.y_root};
      break;
    case MotionNotify:
      packet = {event.type,           0,
                event.xmotion.state,  static_cast<std::uint32_t>(event.xmotion.time),
                event.xmotion.x_root, event.xmotion.y_root};
      break;
    default:
      return false;
  }
  ssize_t sent = 0;
  do {
    // MSG_NOSIGNAL turns a write to a closed link into an error; otherwise SIGPIPE could end the
    // process. Only an interrupted call is repeated.
    sent = send(link, &packet, sizeof(packet), MSG_DONTWAIT | MSG_NOSIGNAL);
  } while (sent < 0 && errno == EINTR);
  return sent == sizeof(packet);
}

std::optional<XEvent> ReceiveInput(int link, ::Display* display, Window root, bool& closed) {
  Packet packet{};
  ssize_t got = 0;
  do {
    got = recv(link, &packet, sizeof(packet), MSG_DONTWAIT);
  } while (got < 0 && errno == EINTR);
  // Zero bytes mean that the other end has closed, while EAGAIN just means that nothing waits. The
  // flag is never cleared here, so the caller must start it as false.
  if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) closed = true;
  // Also covers the failures above, where the count is 0 or -1; a packet of any other size is
  // dropped.
  if (got != sizeof(packet)) return std::nullopt;
  XEvent event{};
  // Key, button and motion events share their first fields; the detail is the key code or the
  // button.
  XKeyEvent& key = event.xkey;
  switch (packet.type) {
    case KeyPress:
    case KeyRelease:
      key.keycode = packet.code;
      break;
    case ButtonPress:
    case ButtonRelease:
      event.xbutton.button = packet.code;
      break;
    case MotionNotify:
      break;
    default:
      // Types other than the five that ForwardInput() sends yield no event.
      return std::nullopt;
  }
  key.type = packet.type;
  key.display = display;
  key.window = None;
  key.root = root;
  key.time = packet.time;
  key.x = key.x_root = packet.x;
  key.y = key.y_root = packet.y;
  key.state = packet.state;
  key.same_screen = True;
  return event;
}

}  // namespace platform::display::x11
