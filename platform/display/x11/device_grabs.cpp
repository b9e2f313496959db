/*
 * Holds the slave input devices of the server and turns their XInput 2 events into core ones. The
 * constructor finds the extension and asks for news of device changes, Take() grabs what is not
 * held yet, and Next() drains the connection, converting input through CoreEvent(). A device
 * change met there runs Take() again, so the list of held devices stays current only while Next()
 * is being called.
 */
#include "display/x11/device_grabs.h"

#include <X11/extensions/XInput2.h>

#include <algorithm>
#include <cmath>

namespace platform::display::x11 {
namespace {

// The core state of an XInput 2 event: modifiers, pointer buttons and keyboard group.
unsigned CoreState(const XIDeviceEvent& event) {
  // The eight core modifier bits, Shift to Mod5, fill the low byte of a core state.
  unsigned state = static_cast<unsigned>(event.mods.effective) & 0xFFu;
  for (int button = 1; button <= 5; ++button) {
    // The mask length is in bytes, hence the 8; a button past its end counts as not pressed.
    if (button < event.buttons.mask_len * 8 && XIMaskIsSet(event.buttons.mask, button)) {
      // Button1Mask is bit 8, so button 3 sets bit 10, which is Button3Mask.
      state |= Button1Mask << (button - 1);
    }
  }
  // The group takes bits 13 and 14: group 1 adds 0x2000, group 2 adds 0x4000.
  return state | ((static_cast<unsigned>(event.group.effective) & 3u) << 13);
}

std::optional<XEvent> CoreEvent(::Display* display, const XIDeviceEvent& device) {
  XEvent event{};
  switch (device.evtype) {
    case XI_KeyPress:
      event.type = KeyPress;
      break;
    case XI_KeyRelease:
      event.type = KeyRelease;
      break;
    case XI_ButtonPress:
      event.type = ButtonPress;
      break;
    case XI_ButtonRelease:
      event.type = ButtonRelease;
      break;
    case XI_Motion:
      event.type = MotionNotify;
      break;
    default:
      return std::nullopt;
  }
  // Key, button and motion events share their first fields; the detail is the key code or the
  // button.
  XKeyEvent& key = event.xkey;
  key.display = display;
  key.window = key.root = device.root;
  key.time = device.time;
  // The window is the root itself, so both pairs of coordinates are equal. XInput 2 gives
  // fractions: 10.6 becomes 11.
  key.x = key.x_root = static_cast<int>(std::lround(device.root_x));
  key.y = key.y_root = static_cast<int>(std::lround(device.root_y));
  key.state = CoreState(device);
  key.same_screen = True;
  if (event.type == KeyPress || event.type == KeyRelease) {
    key.keycode = static_cast<unsigned>(device.detail);
  } else if (event.type != MotionNotify) {
    event.xbutton.button = static_cast<unsigned>(device.detail);
  }
  return event;
}

}  // namespace

std::unique_ptr<DeviceGrabs> DeviceGrabs::Open(std::string& error) {
  std::unique_ptr<XConnection> connection = XConnection::Open(error);
  if (connection == nullptr) return nullptr;
  return std::unique_ptr<DeviceGrabs>(new DeviceGrabs(std::move(connection)));
}

DeviceGrabs::DeviceGrabs(std::unique_ptr<XConnection> connection)
    : connection_(std::move(connection)) {
  ::Display* display = connection_->display();
  int event = 0;
  int error = 0;
  int major = 2;
  int minor = 2;
  if (!XQueryExtension(display, "XInputExtension", &opcode_, &event, &error) ||
      XIQueryVersion(display, &major, &minor) != Success) {
    // The extension query may have written the opcode already. With -1 back in place Available()
    // is false, so Take() does nothing and All() is true.
    opcode_ = -1;
    return;
  }
  unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
  XISetMask(bits, XI_HierarchyChanged);
  XIEventMask mask{XIAllDevices, sizeof(bits), bits};
  XISelectEvents(display, connection_->root(), &mask, 1);
}

bool DeviceGrabs::Take() {
  if (!Available() || Lost()) return false;
  ::Display* display = connection_->display();
  int count = 0;
  XIDeviceInfo* devices = XIQueryDevice(display, XIAllDevices, &count);
  unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
  for (int type : {XI_KeyPress, XI_KeyRelease, XI_ButtonPress, XI_ButtonRelease, XI_Motion}) {
    XISetMask(bits, type);
  }
  XIEventMask mask{XIAllDevices, sizeof(bits), bits};
  std::vector<int> held;
  bool all = true;
  for (int i = 0; i < count; ++i) {
    const XIDeviceInfo& device = devices[i];
    if (device.use == XIMasterKeyboard || device.use == XIMasterPointer) continue;
    // A slave already on the list is kept without a second request.
    const bool had = std::find(held_.begin(), held_.end(), device.deviceid) != held_.end();
    if (had || XIGrabDevice(display, device.deviceid, connection_->root(), CurrentTime, None,
                            XIGrabModeAsync, XIGrabModeAsync, False, &mask) == Success) {
      held.push_back(device.deviceid);
    } else {
      // One refusal does not end the loop: the other slaves are still grabbed, and this one, left
      // off the list, is tried again by the next Take().
      all = false;
    }
  }
  if (devices != nullptr) XIFreeDeviceInfo(devices);
  // The new list replaces the old one, so slaves that the server no longer names drop out of it.
  held_ = std::move(held);
  all_ = all;
  XFlush(display);
  return all;
}

std::optional<XEvent> DeviceGrabs::Next() {
  ::Display* display = connection_->display();
  // XNextEvent blocks on an empty queue, so it is called only when XPending has counted an event.
  while (!Lost() && XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type != GenericEvent || event.xcookie.extension != opcode_ ||
        !XGetEventData(display, &event.xcookie)) {
      continue;
    }
    std::optional<XEvent> input;
    if (event.xcookie.evtype == XI_HierarchyChanged) {
      const auto& change = *static_cast<const XIHierarchyEvent*>(event.xcookie.data);
      for (int i = 0; i < change.num_info; ++i) {
        if ((change.info[i].flags & XISlaveRemoved) != 0) {
          // Removed ids go before Take() runs: a new device that came with the same id would
          // otherwise pass for held and stay ungrabbed.
          std::erase(held_, change.info[i].deviceid);
        }
      }
      Take();
    } else {
      input = CoreEvent(display, *static_cast<const XIDeviceEvent*>(event.xcookie.data));
    }
    // Pairs with the successful XGetEventData above. The input is a copy by now, so it outlives
    // the event's data.
    XFreeEventData(display, &event.xcookie);
    if (input) return input;
  }
  return std::nullopt;
}

}  // namespace platform::display::x11
