// Wayland objects of the client side as owning handles: the object is destroyed (with the
// interface's destroy request where it has one) with its handle.
#pragma once

#include <wayland-client.h>

#include <memory>

#include "ext-session-lock-v1-client-protocol.h"
#include "wlr-input-inhibitor-unstable-v1-client-protocol.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "wlr-screencopy-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"

namespace platform::display::wayland {

inline void DestroyProxy(wl_registry* p) { wl_registry_destroy(p); }
inline void DestroyProxy(wl_compositor* p) { wl_compositor_destroy(p); }
inline void DestroyProxy(wl_shm* p) { wl_shm_destroy(p); }
// For a seat, as for an output below, this frees only the client's proxy; the protocol's release
// is a request of its own, which is not sent here.
inline void DestroyProxy(wl_seat* p) { wl_seat_destroy(p); }
inline void DestroyProxy(wl_output* p) { wl_output_destroy(p); }
inline void DestroyProxy(wl_surface* p) { wl_surface_destroy(p); }
inline void DestroyProxy(wl_buffer* p) { wl_buffer_destroy(p); }
inline void DestroyProxy(wl_callback* p) { wl_callback_destroy(p); }
inline void DestroyProxy(zwlr_layer_shell_v1* p) { zwlr_layer_shell_v1_destroy(p); }
inline void DestroyProxy(zwlr_layer_surface_v1* p) { zwlr_layer_surface_v1_destroy(p); }
inline void DestroyProxy(zwlr_screencopy_manager_v1* p) { zwlr_screencopy_manager_v1_destroy(p); }
inline void DestroyProxy(zwlr_screencopy_frame_v1* p) { zwlr_screencopy_frame_v1_destroy(p); }
inline void DestroyProxy(zwlr_input_inhibit_manager_v1* p) {
  zwlr_input_inhibit_manager_v1_destroy(p);
}
inline void DestroyProxy(ext_session_lock_manager_v1* p) { ext_session_lock_manager_v1_destroy(p); }
inline void DestroyProxy(ext_session_lock_surface_v1* p) { ext_session_lock_surface_v1_destroy(p); }
inline void DestroyProxy(zxdg_output_manager_v1* p) { zxdg_output_manager_v1_destroy(p); }
inline void DestroyProxy(zxdg_output_v1* p) { zxdg_output_v1_destroy(p); }

// Picks the DestroyProxy overload by the pointer's static type, so a handle for an interface
// without an overload does not compile once it has to destroy something.
struct ProxyDeleter {
  template <class T>
  void operator()(T* proxy) const {
    // The overloads must stand above this template: the protocol types are in the global
    // namespace, so the lookup by argument at instantiation would not find one declared later in
    // this namespace.
    DestroyProxy(proxy);
  }
};

// Move-only, and as small a promise as unique_ptr makes: an empty handle calls no deleter, and
// reset() destroys the object at once.
template <class T>
using Proxy = std::unique_ptr<T, ProxyDeleter>;

}  // namespace platform::display::wayland
