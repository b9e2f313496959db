/*
 * Connects to the Wayland compositor, binds the globals it announces and runs the event loop that
 * the other code waits on. Open registers Global and makes two round trips; Global binds what it
 * recognises and hooks listeners that write straight into the Output objects and the seat state.
 * Handlers run only inside Dispatch, which Roundtrip repeats until the compositor has answered.
 * Once Dispatch has seen the other end hang up, `hungUp_` stays set and every later call reports
 * the loss.
 */
#include "display/wayland/connection.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform::display::wayland {
namespace {

// Binds at the lower of the two versions: offered 7 and wanted 4 gives 4, offered 3 gives 3.
// Asking for more than is offered is a protocol error, and binding above `wanted` could bring
// events for which the listeners have no handler.
template <class T>
T* Bind(wl_registry* registry, std::uint32_t name, const wl_interface* interface,
        std::uint32_t offered, std::uint32_t wanted) {
  return static_cast<T*>(wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

void OutputGeometry(void* data, wl_output*, std::int32_t x, std::int32_t y, std::int32_t,
                    std::int32_t, std::int32_t, const char*, const char*, std::int32_t transform) {
  auto* output = static_cast<Output*>(data);
  output->x = x;
  output->y = y;
  output->transform = transform;
}

void OutputMode(void* data, wl_output*, std::uint32_t flags, std::int32_t width,
                std::int32_t height, std::int32_t) {
  // An output may list modes it is not using; only the current one gives the size.
  if ((flags & WL_OUTPUT_MODE_CURRENT) == 0) return;
  auto* output = static_cast<Output*>(data);
  output->width = width;
  output->height = height;
}

void OutputDone(void*, wl_output*) {}

void OutputScale(void* data, wl_output*, std::int32_t factor) {
  static_cast<Output*>(data)->scale = factor;
}

constexpr wl_output_listener kOutputListener = {.geometry = OutputGeometry,
                                                .mode = OutputMode,
                                                .done = OutputDone,
                                                .scale = OutputScale,
                                                .name = nullptr,  // from version 4 on; bound at 2
                                                .description = nullptr};

// Position and size come as separate events, so each handler keeps what the other has set. A
// rectangle of 1920 by 1080 at (0, 0) that is moved to x = 1920 becomes (1920, 0, 3840, 1080).
void LogicalPosition(void* data, zxdg_output_v1*, std::int32_t x, std::int32_t y) {
  Rect& logical = static_cast<Output*>(data)->logical;
  logical = {x, y, x + logical.Width(), y + logical.Height()};
}

void LogicalSize(void* data, zxdg_output_v1*, std::int32_t width, std::int32_t height) {
  Rect& logical = static_cast<Output*>(data)->logical;
  logical = {logical.left, logical.top, logical.left + width, logical.top + height};
}

void LogicalDone(void*, zxdg_output_v1*) {}
void LogicalText(void*, zxdg_output_v1*, const char*) {}

constexpr zxdg_output_v1_listener kLogicalListener = {.logical_position = LogicalPosition,
                                                      .logical_size = LogicalSize,
                                                      .done = LogicalDone,
                                                      .name = LogicalText,
                                                      .description = LogicalText};

}  // namespace

Connection::Connection(wl_display* display) : display_(display) {}

Connection::~Connection() {
  // Proxies must go while the display still exists. Left to the members' own destructors, they
  // would be destroyed after wl_display_disconnect, which runs in this body. The outputs go first,
  // since they hold objects made through `outputManager_`.
  outputs_.clear();
  outputManager_.reset();
  lockManager_.reset();
  inhibitManager_.reset();
  screencopy_.reset();
  layerShell_.reset();
  seat_.reset();
  shm_.reset();
  compositor_.reset();
  registry_.reset();
  wl_display_disconnect(display_);
}

std::unique_ptr<Connection> Connection::Open(std::string& error) {
  // Read for the error message only: wl_display_connect looks up the variable itself when given
  // null.
  const char* name = std::getenv("WAYLAND_DISPLAY");
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    error = std::string("cannot connect to the Wayland compositor ") +
            (name != nullptr && *name ? name : "(WAYLAND_DISPLAY is not set)") + ": " +
            std::strerror(errno);
    return nullptr;
  }
  // From here on the Connection owns the display, so a failing return below also disconnects it.
  std::unique_ptr<Connection> connection(new Connection(display));
  static constexpr wl_registry_listener kListener = {.global = Global,
                                                     .global_remove = GlobalRemove};
  connection->registry_.reset(wl_display_get_registry(display));
  wl_registry_add_listener(connection->registry_.get(), &kListener, connection.get());
  // The first round brings the globals, the second what the outputs say of themselves.
  if (!connection->Roundtrip() || !connection->Roundtrip()) {
    error = "the Wayland compositor closed the connection";
    return nullptr;
  }
  return connection;
}

void Connection::Global(void* data, wl_registry* registry, std::uint32_t name,
                        const char* interface, std::uint32_t version) {
  auto* c = static_cast<Connection*>(data);
  const std::string_view which = interface;
  if (which == wl_compositor_interface.name) {
    c->compositor_.reset(Bind<wl_compositor>(registry, name, &wl_compositor_interface, version, 4));
  } else if (which == wl_shm_interface.name) {
    c->shm_.reset(Bind<wl_shm>(registry, name, &wl_shm_interface, version, 1));
  } else if (which == wl_seat_interface.name && !c->seat_) {
    // Only the first seat is bound; a further one matches no branch and is ignored.
    c->seat_.reset(Bind<wl_seat>(registry, name, &wl_seat_interface, version, 5));
    static constexpr wl_seat_listener kSeatListener = {.capabilities = SeatCapabilities,
                                                       .name = SeatName};
    wl_seat_add_listener(c->seat_.get(), &kSeatListener, c);
  } else if (which == wl_output_interface.name) {
    // Allocated on its own because the listeners keep its address, which must not change when
    // `outputs_` grows.
    auto output = std::make_unique<Output>();
    output->name = name;
    output->proxy.reset(Bind<wl_output>(registry, name, &wl_output_interface, version, 2));
    wl_output_add_listener(output->proxy.get(), &kOutputListener, output.get());
    // Globals come in no fixed order. An output announced after the xdg-output manager is
    // described here, one announced before it in the loop of the manager's branch, so each is
    // described once.
    if (c->outputManager_) c->Describe(*output);
    c->outputs_.push_back(std::move(output));
  } else if (which == zwlr_layer_shell_v1_interface.name) {
    c->layerShell_.reset(
        Bind<zwlr_layer_shell_v1>(registry, name, &zwlr_layer_shell_v1_interface, version, 4));
  } else if (which == zwlr_screencopy_manager_v1_interface.name) {
    c->screencopy_.reset(Bind<zwlr_screencopy_manager_v1>(
        registry, name, &zwlr_screencopy_manager_v1_interface, version, 3));
  } else if (which == zwlr_input_inhibit_manager_v1_interface.name) {
    c->inhibitManager_.reset(Bind<zwlr_input_inhibit_manager_v1>(
        registry, name, &zwlr_input_inhibit_manager_v1_interface, version, 1));
  } else if (which == zxdg_output_manager_v1_interface.name) {
    c->outputManager_.reset(Bind<zxdg_output_manager_v1>(
        registry, name, &zxdg_output_manager_v1_interface, version, 2));
    for (const auto& output : c->outputs_) c->Describe(*output);
  } else if (which == ext_session_lock_manager_v1_interface.name) {
    c->lockManager_.reset(Bind<ext_session_lock_manager_v1>(
        registry, name, &ext_session_lock_manager_v1_interface, version, 1));
  }
}

void Connection::Describe(Output& output) {
  output.described.reset(
      zxdg_output_manager_v1_get_xdg_output(outputManager_.get(), output.proxy.get()));
  zxdg_output_v1_add_listener(output.described.get(), &kLogicalListener, &output);
}

void Connection::GlobalRemove(void* data, wl_registry*, std::uint32_t name) {
  for (const auto& output : static_cast<Connection*>(data)->outputs_) {
    // Names are matched against outputs alone; the removal of another global changes nothing here.
    if (output->name == name) output->gone = true;
  }
}

void Connection::SeatCapabilities(void* data, wl_seat*, std::uint32_t capabilities) {
  auto* c = static_cast<Connection*>(data);
  // Kept even with no follower, because the event can arrive during Open, before FollowSeat is
  // called.
  c->seatCapabilities_ = capabilities;
  if (c->seatChanged_) c->seatChanged_(capabilities);
}

// There is one follower at a time: a new one replaces the last. `changed` must hold a function,
// since it is called at once, with 0 if no capabilities have come yet.
void Connection::FollowSeat(std::function<void(std::uint32_t)> changed) {
  seatChanged_ = std::move(changed);
  seatChanged_(seatCapabilities_);
}

// libwayland's own round trip would wait forever for a compositor that has closed its end.
bool Connection::Roundtrip() {
  bool done = false;
  static constexpr wl_callback_listener kDone = {
      .done = [](void* data, wl_callback*, std::uint32_t) { *static_cast<bool*>(data) = true; }};
  // The compositor handles requests in order, so this callback fires after the events that answer
  // earlier requests. `sync` is declared after `done` and destroyed before it, so no late event
  // can write to a dead variable.
  Proxy<wl_callback> sync(wl_display_sync(display_));
  wl_callback_add_listener(sync.get(), &kDone, &done);
  while (!done) {
    if (!Dispatch(-1)) return false;
  }
  return true;
}

bool Connection::Dispatch(int timeout) {
  if (wl_display_dispatch_pending(display_) < 0) return false;
  // prepare_read refuses while events are still queued, so these are handled first. Once it
  // succeeds, each path must either read or cancel, or other readers of the display would be left
  // waiting.
  while (wl_display_prepare_read(display_) != 0) {
    if (wl_display_dispatch_pending(display_) < 0) return false;
  }
  // EAGAIN means that the socket is full; the rest stays queued for a later flush.
  if (wl_display_flush(display_) < 0 && errno != EAGAIN) {
    wl_display_cancel_read(display_);
    return false;
  }
  pollfd fd{wl_display_get_fd(display_), POLLIN, 0};
  const int ready = poll(&fd, 1, timeout);
  if (ready > 0) {
    if (wl_display_read_events(display_) < 0) return false;
  } else {
    // A timeout, or a poll cut short by a signal, is no loss: the call still returns true unless a
    // hang-up was seen before.
    wl_display_cancel_read(display_);
  }
  // What came before the end (a protocol error's message) is read first.
  if (wl_display_dispatch_pending(display_) < 0) return false;
  // poll reports POLLHUP and POLLERR even though only POLLIN was asked for.
  if (ready > 0 && (fd.revents & (POLLHUP | POLLERR)) != 0) hungUp_ = true;
  return !hungUp_;
}

bool Connection::ProtocolErrorOf(const wl_interface* interface) const {
  // Only EPROTO stands for a protocol error; after any other failure there is no interface to
  // compare.
  if (wl_display_get_error(display_) != EPROTO) return false;
  const wl_interface* failed = nullptr;
  std::uint32_t id = 0;
  wl_display_get_protocol_error(display_, &failed, &id);
  return failed != nullptr && std::strcmp(failed->name, interface->name) == 0;
}

}  // namespace platform::display::wayland
