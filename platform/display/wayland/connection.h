// The connection to the compositor and the globals that the saver uses: the compositor, shared
// memory, the seat, the outputs, the layer shell, screen copy and the two ways of locking.
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/region.h"
#include "display/wayland/proxy.h"
#include "ext-session-lock-v1-client-protocol.h"
#include "wlr-input-inhibitor-unstable-v1-client-protocol.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "wlr-screencopy-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"

namespace platform::display::wayland {

// An output as the compositor describes it: where it stands in the compositor's space, its
// current mode, scale and transform.
struct Output {
  Proxy<wl_output> proxy;
  std::uint32_t name = 0;  // the global's name
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int scale = 1;
  std::int32_t transform = WL_OUTPUT_TRANSFORM_NORMAL;
  bool gone = false;  // the compositor took it away; kept while surfaces may refer to it
  // What xdg-output tells of it, where the compositor offers that: where it stands in the
  // compositor's space and how large it is there (wlroots gives (0, 0) as every wl_output's
  // place).
  Proxy<zxdg_output_v1> described;
  Rect logical;

  // Where it stands in the compositor's space and how large it is there: as xdg-output tells,
  // else at its wl_output place, its pixels divided by its scale, on their sides for an output
  // turned a quarter.
  Rect Area() const {
    if (!logical.Empty()) return logical;
    const int s = scale > 0 ? scale : 1;
    const bool sideways = (transform & WL_OUTPUT_TRANSFORM_90) != 0;
    const int w = (sideways ? height : width) / s;
    const int h = (sideways ? width : height) / s;
    return {x, y, x + w, y + h};
  }
};

class Connection {
 public:
  // Connects to the compositor that $WAYLAND_DISPLAY names and learns its globals and outputs;
  // nullptr, with `error` saying why, when there is none to connect to.
  static std::unique_ptr<Connection> Open(std::string& error);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  wl_display* display() const { return display_; }
  wl_compositor* compositor() const { return compositor_.get(); }
  wl_shm* shm() const { return shm_.get(); }
  wl_seat* seat() const { return seat_.get(); }
  zwlr_layer_shell_v1* layerShell() const { return layerShell_.get(); }
  zwlr_screencopy_manager_v1* screencopy() const { return screencopy_.get(); }
  zwlr_input_inhibit_manager_v1* inhibitManager() const { return inhibitManager_.get(); }
  ext_session_lock_manager_v1* lockManager() const { return lockManager_.get(); }
  const std::vector<std::unique_ptr<Output>>& outputs() const { return outputs_; }
  // Calls `changed` with the seat's capabilities (WL_SEAT_CAPABILITY_...) now and whenever they
  // change: a keyboard or a pointer that comes or goes.
  void FollowSeat(std::function<void(std::uint32_t)> changed);

  // Sends what is queued and handles every event that the compositor has sent in answer; false
  // once the connection is lost.
  bool Roundtrip();
  // Sends what is queued, waits up to `timeout` milliseconds (-1: without limit) for events and
  // handles those that came; false once the connection is lost.
  bool Dispatch(int timeout);
  bool Lost() const { return hungUp_ || wl_display_get_error(display_) != 0; }
  // Whether the compositor ended the connection with a protocol error of `interface`.
  bool ProtocolErrorOf(const wl_interface* interface) const;

 private:
  explicit Connection(wl_display* display);
  static void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                     std::uint32_t version);
  static void GlobalRemove(void* data, wl_registry* registry, std::uint32_t name);
  static void SeatCapabilities(void* data, wl_seat*, std::uint32_t capabilities);
  static void SeatName(void*, wl_seat*, const char*) {}
  // Asks xdg-output of the output's place in the compositor's space.
  void Describe(Output& output);

  wl_display* display_;
  Proxy<wl_registry> registry_;
  Proxy<wl_compositor> compositor_;
  Proxy<wl_shm> shm_;
  Proxy<wl_seat> seat_;
  Proxy<zwlr_layer_shell_v1> layerShell_;
  Proxy<zwlr_screencopy_manager_v1> screencopy_;
  Proxy<zwlr_input_inhibit_manager_v1> inhibitManager_;
  Proxy<ext_session_lock_manager_v1> lockManager_;
  Proxy<zxdg_output_manager_v1> outputManager_;
  std::vector<std::unique_ptr<Output>> outputs_;
  // The compositor closed its end: libwayland takes neither the end of its data nor a write
  // that finds no reader for an error.
  bool hungUp_ = false;
  std::uint32_t seatCapabilities_ = 0;
  std::function<void(std::uint32_t)> seatChanged_;
};

}  // namespace platform::display::wayland
