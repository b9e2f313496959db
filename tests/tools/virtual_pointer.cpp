// A pointer for the end-to-end tests on a headless compositor, which has none of its own: it
// stays plugged in while it runs, as a mouse does, and stands at the point (100, 100) of a
// 640x480 output at first; on SIGUSR1 it moves by 10 pixels each way (down and right, then up
// and left again, and so on), on SIGUSR2 it clicks the left button.
#include <linux/input-event-codes.h>
#include <poll.h>
#include <signal.h>
#include <wayland-client.h>

#include <atomic>
#include <cstdio>
#include <cstring>

#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace {

std::atomic<int> requested{0};

void Request(int signal) { requested = signal; }

zwlr_virtual_pointer_manager_v1* manager = nullptr;
wl_seat* seat = nullptr;

void Global(void*, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t) {
  if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
    manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
        wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
  } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && seat == nullptr) {
    seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  }
}

void GlobalRemove(void*, wl_registry*, std::uint32_t) {}

}  // namespace

int main() {
  struct sigaction action = {};
  action.sa_handler = Request;
  sigaction(SIGUSR1, &action, nullptr);
  sigaction(SIGUSR2, &action, nullptr);
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    std::fputs("virtual_pointer: no compositor\n", stderr);
    return 1;
  }
  static constexpr wl_registry_listener kListener = {.global = Global,
                                                     .global_remove = GlobalRemove};
  wl_registry_add_listener(wl_display_get_registry(display), &kListener, nullptr);
  wl_display_roundtrip(display);
  if (manager == nullptr) {
    std::fputs("virtual_pointer: the compositor makes no virtual pointers\n", stderr);
    return 1;
  }
  zwlr_virtual_pointer_v1* pointer =
      zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager, seat);
  zwlr_virtual_pointer_v1_motion_absolute(pointer, 0, 100, 100, 640, 480);
  zwlr_virtual_pointer_v1_frame(pointer);
  wl_display_roundtrip(display);
  std::puts("ready");
  std::fflush(stdout);
  std::uint32_t time = 0;
  int step = 10;
  for (;;) {
    pollfd fd{wl_display_get_fd(display), POLLIN, 0};
    if (poll(&fd, 1, -1) > 0 && wl_display_dispatch(display) < 0) return 0;
    const int signal = requested.exchange(0);
    if (signal == SIGUSR1) {
      zwlr_virtual_pointer_v1_motion(pointer, time += 10, wl_fixed_from_int(step),
                                     wl_fixed_from_int(step));
      step = -step;
      zwlr_virtual_pointer_v1_frame(pointer);
    } else if (signal == SIGUSR2) {
      for (const std::uint32_t state :
           {WL_POINTER_BUTTON_STATE_PRESSED, WL_POINTER_BUTTON_STATE_RELEASED}) {
        zwlr_virtual_pointer_v1_button(pointer, time += 10, BTN_LEFT, state);
        zwlr_virtual_pointer_v1_frame(pointer);
      }
    }
    wl_display_roundtrip(display);
  }
}
