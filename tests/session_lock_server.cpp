/*
 * Runs a small Wayland compositor on a thread of its own and records what its clients do with
 * session locks, surfaces and buffers. Request handlers and posted tasks both run on that thread
 * and share one ServerState, so the state itself needs no mutex; only the task queue has one. The
 * public methods hand their work over through Post, which wakes the event loop with an eventfd. A
 * client asks for a lock, makes a lock surface for an output, acknowledges its configure and then
 * commits buffers, and each handler checks the steps before it. Kill ends the loop and joins the
 * thread, and the destructor frees the keymap only after that.
 */
#include "session_lock_server.h"

#include <sys/eventfd.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <wayland-server.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cstring>
#include <future>
#include <map>
#include <optional>
#include <stdexcept>

#include "ext-session-lock-v1-server-protocol.h"
#include "wlr-layer-shell-unstable-v1-server-protocol.h"
#include "wlr-screencopy-unstable-v1-server-protocol.h"

namespace sessionlocktest {
namespace {

constexpr const char* kSocket = "wayland-stand-in";

struct Surface;

// Owned by its wl_resource: made in RequestLock and deleted in LockGone. What must outlive it is
// kept in the record under its index.
struct Lock {
  wl_resource* resource = nullptr;
  wl_client* client = nullptr;
  int index = 0;           // in Record::locks
  bool requested = false;  // ended by one of its requests rather than with its client
};

// Owned by its wl_resource and deleted in LockSurfaceGone. It and its Surface point at each other,
// and whichever goes first clears the other's pointer, so surface can be null while this still
// lives.
struct LockSurface {
  wl_resource* resource = nullptr;
  Surface* surface = nullptr;
  int record = 0;  // in Record::lockSurfaces
  // An index in Record::locks and not a pointer, so it keeps its meaning after the Lock has been
  // deleted.
  int lock = 0;
  int output = 0;
  int width = 0;
  int height = 0;
  // Stays false until the client acknowledges the configure; a commit before that is a protocol
  // error.
  bool acked = false;
};

// Linked both ways with its Surface, in the same manner as LockSurface.
struct LayerSurface {
  wl_resource* resource = nullptr;
  Surface* surface = nullptr;
  int output = 0;
  // Set at the surface's first commit, which makes the configure go out once only.
  bool configured = false;
};

// The double-buffered part of a wl_surface: attach fills pending and SurfaceCommit applies it. At
// most one of lock and layer is expected to be set, as a surface has one role.
struct Surface {
  wl_resource* resource = nullptr;
  wl_resource* pending = nullptr;  // the buffer attached since the last commit
  // Tells a commit with no attach, which keeps the old contents, from one with a null buffer,
  // which takes them away. Pending is null in both cases.
  bool attached = false;
  bool hasBuffer = false;  // a buffer has been committed and not taken away since
  // Frame callbacks that wait for the next commit; each takes itself off this list when its
  // resource is destroyed.
  std::vector<wl_resource*> frames;
  LockSurface* lock = nullptr;
  LayerSurface* layer = nullptr;
};

}  // namespace

// Everything the handlers share. Once the server thread has started, it is touched on that thread
// alone until Kill has joined it.
struct ServerState {
  wl_display* display = nullptr;
  std::vector<OutputSpec> outputs;
  // Runs parallel to outputs, index for index. A removed output leaves its place in both, so the
  // indices held by resources and records stay right.
  std::vector<wl_global*> outputGlobals;  // nullptr for an output that went
  LockPolicy policy = LockPolicy::TakeOverAbandoned;
  std::function<std::uint32_t(int, int, int)> picture;
  Record record;
  // Numbers the connected clients from 1 in the order in which they came; the number of a client
  // that left is not given out again.
  std::map<wl_client*, int> clients;
  int clientsSeen = 0;
  Lock* holder = nullptr;  // the living lock that the session is locked with
  std::vector<LockSurface*> lockSurfaces;
  std::vector<wl_resource*> keyboards;
  std::vector<wl_resource*> entered;  // keyboards that have been told of their focus
  xkb_context* xkb = nullptr;
  xkb_keymap* keymap = nullptr;
  xkb_state* keys = nullptr;
  std::string keymapText;
  bool done = false;
  wl_listener clientCreated{};
  wl_event_source* wake = nullptr;  // posted tasks

  void AddOutputGlobal(int index);

  // The one stand-in that runs (libwayland-server of Debian 12 keeps no data of a display's).
  static ServerState* running;
  // The argument is not looked at. The result is valid from the constructor's assignment of
  // running until the destructor resets it.
  static ServerState& Of(wl_resource*) { return *running; }

  // Notes the error as the interface's name and the message, such as "ext_session_lock_v1: the
  // output has a lock surface", then posts it. A posted error ends the client's connection, so the
  // handlers return straight after calling this.
  void Error(wl_resource* resource, std::uint32_t code, const std::string& message) {
    record.errors.push_back(std::string(wl_resource_get_class(resource)) + ": " + message);
    wl_resource_post_error(resource, code, "%s", message.c_str());
  }

  // The keyboards of the client that holds the lock are told that its first lock surface has
  // the focus.
  void Focus() {
    // Called both when a keyboard is made and when a lock surface is made, because a client may do
    // either first. Whichever call comes too early finds something missing and does nothing.
    if (holder == nullptr) return;
    auto first = std::find_if(lockSurfaces.begin(), lockSurfaces.end(), [&](LockSurface* s) {
      return s->lock == holder->index && s->surface;
    });
    if (first == lockSurfaces.end()) return;
    for (wl_resource* keyboard : keyboards) {
      if (wl_resource_get_client(keyboard) != holder->client) continue;
      // An enter is sent once per keyboard and lock. The list is cleared when the holder changes,
      // so the next holder's keyboards are told afresh.
      if (std::find(entered.begin(), entered.end(), keyboard) != entered.end()) continue;
      // The empty array says that no key is down at the moment of the enter.
      wl_array none;
      wl_array_init(&none);
      wl_keyboard_send_enter(keyboard, wl_display_next_serial(display), (*first)->surface->resource,
                             &none);
      wl_array_release(&none);
      // The protocol wants the modifiers' state after each enter; without it the client would have
      // to guess whether Shift is down.
      SendModifiers(keyboard);
      entered.push_back(keyboard);
    }
  }

  void SendModifiers(wl_resource* keyboard) {
    wl_keyboard_send_modifiers(keyboard, wl_display_next_serial(display),
                               xkb_state_serialize_mods(keys, XKB_STATE_MODS_DEPRESSED),
                               xkb_state_serialize_mods(keys, XKB_STATE_MODS_LATCHED),
                               xkb_state_serialize_mods(keys, XKB_STATE_MODS_LOCKED),
                               xkb_state_serialize_layout(keys, XKB_STATE_LAYOUT_EFFECTIVE));
  }

  // Moves the server's own key state first, so that the modifiers sent afterwards are the new
  // ones. With no keyboard entered the state still changes, but no client hears of the key.
  void Press(xkb_keycode_t code, bool down) {
    const xkb_state_component changed =
        xkb_state_update_key(keys, code, down ? XKB_KEY_DOWN : XKB_KEY_UP);
    for (wl_resource* keyboard : entered) {
      // XKB keycodes lie 8 above the evdev codes that the protocol carries, so the key with XKB
      // code 38 goes out as 30.
      wl_keyboard_send_key(keyboard, wl_display_next_serial(display), 0, code - 8,
                           down ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
      // Pressing a letter changes no modifier and sends the key alone, while Shift sends the key
      // and then the modifiers.
      if (changed != 0) SendModifiers(keyboard);
    }
  }

  // The key that gives `sym` at the first or (with Shift) the second level of the keymap.
  std::optional<std::pair<xkb_keycode_t, bool>> KeyFor(xkb_keysym_t sym) const {
    // Goes through the keycodes upwards and looks only at the first layout. For 'A' it comes to
    // the key of 'a', whose first level differs and whose second level matches, and gives that
    // keycode with true. The lowest keycode that has the symbol wins, even if it needs Shift.
    for (xkb_keycode_t code = xkb_keymap_min_keycode(keymap);
         code <= xkb_keymap_max_keycode(keymap); ++code) {
      for (xkb_level_index_t level = 0; level < 2; ++level) {
        const xkb_keysym_t* syms = nullptr;
        if (xkb_keymap_key_get_syms_by_level(keymap, code, 0, level, &syms) > 0 && syms[0] == sym) {
          return std::make_pair(code, level == 1);
        }
      }
    }
    return std::nullopt;
  }

  // Presses and lets go one key, with Shift held around it when the symbol is on the second level.
  // A symbol that the keymap lacks is passed over without any event.
  void Tap(xkb_keysym_t sym) {
    const auto key = KeyFor(sym);
    if (!key) return;
    // The evdev code of the left Shift key, 42, with XKB's offset of 8.
    constexpr xkb_keycode_t kShift = 42 + 8;
    if (key->second) Press(kShift, true);
    Press(key->first, true);
    Press(key->first, false);
    if (key->second) Press(kShift, false);
  }
};

ServerState* ServerState::running = nullptr;

namespace {

using State = ServerState;

// Casts without a check, so T must be the type that was stored with the resource. Outputs and
// screencopy frames store a number instead and are read with OutputIndex.
template <class T>
T* Data(wl_resource* resource) {
  return static_cast<T*>(wl_resource_get_user_data(resource));
}

// Destroying the resource runs its destroy function, so the clean-up is the same whether the
// client asked for it or went away.
void DestroyResource(wl_client*, wl_resource* resource) { wl_resource_destroy(resource); }

// The user data is the index itself and no pointer, so a null value means output 0. Works for
// screencopy frames too, which carry the index in the same way.
int OutputIndex(wl_resource* output) {
  return static_cast<int>(reinterpret_cast<std::intptr_t>(wl_resource_get_user_data(output)));
}

// --- wl_region: kept for what it is, never used.

void RegionChange(wl_client*, wl_resource*, std::int32_t, std::int32_t, std::int32_t,
                  std::int32_t) {}
constexpr struct wl_region_interface kRegion = {
    .destroy = DestroyResource, .add = RegionChange, .subtract = RegionChange};

// --- wl_surface.

void SurfaceAttach(wl_client*, wl_resource* resource, wl_resource* buffer, std::int32_t,
                   std::int32_t) {
  // Nothing is shown yet: a second attach before the commit simply replaces the first, and a null
  // buffer is remembered as an attach as well.
  Surface* surface = Data<Surface>(resource);
  surface->pending = buffer;
  surface->attached = true;
}

void SurfaceDamage(wl_client*, wl_resource*, std::int32_t, std::int32_t, std::int32_t,
                   std::int32_t) {}

void SurfaceFrame(wl_client* client, wl_resource* resource, std::uint32_t id) {
  wl_resource* callback = wl_resource_create(client, &wl_callback_interface, 1, id);
  Data<Surface>(resource)->frames.push_back(callback);
  // No handlers are needed, as wl_callback has no requests. The destroy function takes the
  // callback off its surface's list, unless SurfaceGone has cleared the user data because the
  // surface no longer exists.
  wl_resource_set_implementation(callback, nullptr, Data<Surface>(resource), [](wl_resource* r) {
    if (Surface* surface = Data<Surface>(r)) std::erase(surface->frames, r);
  });
}

void SurfaceRegion(wl_client*, wl_resource*, wl_resource*) {}

// Copies the buffer's pixels so that it can be released at once. The rows are read as 32-bit
// pixels and stepped by the stride, which may be wider than the picture.
x11test::Screenshot Read(wl_shm_buffer* shm) {
  x11test::Screenshot picture{wl_shm_buffer_get_width(shm), wl_shm_buffer_get_height(shm), {}};
  const int stride = wl_shm_buffer_get_stride(shm);
  // Between begin and end, libwayland catches the fault that a client would cause by shrinking the
  // memory behind its pool.
  wl_shm_buffer_begin_access(shm);
  const auto* bytes = static_cast<const std::uint8_t*>(wl_shm_buffer_get_data(shm));
  for (int y = 0; y < picture.height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(bytes + y * stride);
    // Drops the top byte, which carries no colour in XRGB: 0xFF102030 is kept as 0x102030.
    for (int x = 0; x < picture.width; ++x) picture.pixels.push_back(row[x] & 0xFFFFFF);
  }
  wl_shm_buffer_end_access(shm);
  return picture;
}

void SurfaceCommit(wl_client*, wl_resource* resource) {
  State& state = State::Of(resource);
  Surface* surface = Data<Surface>(resource);
  // A commit without an attach leaves buffer null here but does not touch hasBuffer, so a lock
  // surface may commit again without a new buffer once it has had one.
  wl_resource* buffer = surface->attached ? surface->pending : nullptr;
  if (surface->attached) surface->hasBuffer = buffer != nullptr;
  surface->attached = false;
  surface->pending = nullptr;
  wl_shm_buffer* shm = buffer != nullptr ? wl_shm_buffer_get(buffer) : nullptr;
  // The checks come before anything is recorded or released. The acknowledgement is tested first,
  // so a client that skips it gets that error even when its buffer is missing or of the wrong
  // size.
  if (LockSurface* lock = surface->lock) {
    if (!lock->acked) {
      return state.Error(lock->resource, EXT_SESSION_LOCK_SURFACE_V1_ERROR_COMMIT_BEFORE_FIRST_ACK,
                         "committed before the first configure was acknowledged");
    }
    if (!surface->hasBuffer) {
      return state.Error(lock->resource, EXT_SESSION_LOCK_SURFACE_V1_ERROR_NULL_BUFFER,
                         "committed without a buffer");
    }
    // Only shared memory buffers have a size that can be read here, and a commit without a new
    // buffer has nothing to compare.
    if (shm != nullptr && (wl_shm_buffer_get_width(shm) != lock->width ||
                           wl_shm_buffer_get_height(shm) != lock->height)) {
      return state.Error(lock->resource, EXT_SESSION_LOCK_SURFACE_V1_ERROR_DIMENSIONS_MISMATCH,
                         "the buffer is not of the configured size");
    }
  }
  // A layer surface gets its configure in answer to its first commit, with the whole size of its
  // output. Later commits find configured set and send no other.
  if (LayerSurface* layer = surface->layer; layer != nullptr && !layer->configured) {
    layer->configured = true;
    const OutputSpec& output = state.outputs[layer->output];
    zwlr_layer_surface_v1_send_configure(layer->resource, wl_display_next_serial(state.display),
                                         output.width, output.height);
  }
  // Commits that bring no buffer show nothing new and are not counted.
  if (buffer != nullptr) {
    // A buffer is in order only while the session is locked, and on a lock surface only if that
    // surface's own lock was granted. With client 1 holding the session, a buffer on a lock
    // surface of client 2, whose lock was refused, still raises commitsUnlocked.
    const bool lockedFor =
        state.record.sessionLocked &&
        (surface->lock == nullptr || state.record.locks[surface->lock->lock].locked);
    if (!lockedFor) ++state.record.commitsUnlocked;
    if (surface->lock != nullptr && shm != nullptr) {
      LockSurfaceRecord& shown = state.record.lockSurfaces[surface->lock->record];
      ++shown.commits;
      shown.last = Read(shm);
    }
    // The pixels that matter have been copied by now, so the client may draw into the buffer
    // again.
    wl_buffer_send_release(buffer);
  }
  // Destroying a callback erases it from surface->frames, which would upset a loop over that same
  // list. The loop therefore runs over a list of its own.
  const std::vector<wl_resource*> frames = std::move(surface->frames);
  surface->frames.clear();
  for (wl_resource* callback : frames) {
    wl_callback_send_done(callback, 0);
    wl_resource_destroy(callback);
  }
}

void SurfaceTransform(wl_client*, wl_resource*, std::int32_t) {}

// The offset entry may be null because wl_surface has that request from version 5 on, and the
// compositor is offered at version 4.
constexpr struct wl_surface_interface kSurface = {.destroy = DestroyResource,
                                                  .attach = SurfaceAttach,
                                                  .damage = SurfaceDamage,
                                                  .frame = SurfaceFrame,
                                                  .set_opaque_region = SurfaceRegion,
                                                  .set_input_region = SurfaceRegion,
                                                  .commit = SurfaceCommit,
                                                  .set_buffer_transform = SurfaceTransform,
                                                  .set_buffer_scale = SurfaceTransform,
                                                  .damage_buffer = SurfaceDamage,
                                                  .offset = nullptr};

// Clears each pointer to the surface before deleting it. The lock or layer surface may outlive it,
// and so may its frame callbacks, whose destroy function checks for null user data.
void SurfaceGone(wl_resource* resource) {
  Surface* surface = Data<Surface>(resource);
  if (surface->lock != nullptr) surface->lock->surface = nullptr;
  if (surface->layer != nullptr) surface->layer->surface = nullptr;
  for (wl_resource* callback : surface->frames) wl_resource_set_user_data(callback, nullptr);
  delete surface;
}

// --- wl_compositor.

void CreateSurface(wl_client* client, wl_resource* compositor, std::uint32_t id) {
  // The surface belongs to its resource from here on; SurfaceGone deletes it.
  auto* surface = new Surface;
  surface->resource =
      wl_resource_create(client, &wl_surface_interface, wl_resource_get_version(compositor), id);
  wl_resource_set_implementation(surface->resource, &kSurface, surface, SurfaceGone);
}

void CreateRegion(wl_client* client, wl_resource*, std::uint32_t id) {
  wl_resource* region = wl_resource_create(client, &wl_region_interface, 1, id);
  wl_resource_set_implementation(region, &kRegion, nullptr, nullptr);
}

constexpr struct wl_compositor_interface kCompositor = {.create_surface = CreateSurface,
                                                        .create_region = CreateRegion};

// --- wl_seat, wl_keyboard, wl_pointer.

void SetCursor(wl_client*, wl_resource*, std::uint32_t, wl_resource*, std::int32_t, std::int32_t) {}
constexpr struct wl_pointer_interface kPointer = {.set_cursor = SetCursor,
                                                  .release = DestroyResource};
constexpr struct wl_keyboard_interface kKeyboard = {.release = DestroyResource};
constexpr struct wl_touch_interface kTouch = {.release = DestroyResource};

// The pointer can be made and released but is sent no events.
void GetPointer(wl_client* client, wl_resource* seat, std::uint32_t id) {
  wl_resource* pointer =
      wl_resource_create(client, &wl_pointer_interface, wl_resource_get_version(seat), id);
  wl_resource_set_implementation(pointer, &kPointer, nullptr, nullptr);
}

// Runs for a release and for a client's end alike. Left in either list, the keyboard would be sent
// events after it was destroyed.
void KeyboardGone(wl_resource* resource) {
  State& state = State::Of(resource);
  std::erase(state.keyboards, resource);
  std::erase(state.entered, resource);
}

void GetKeyboard(wl_client* client, wl_resource* seat, std::uint32_t id) {
  State& state = State::Of(seat);
  wl_resource* keyboard =
      wl_resource_create(client, &wl_keyboard_interface, wl_resource_get_version(seat), id);
  wl_resource_set_implementation(keyboard, &kKeyboard, nullptr, KeyboardGone);
  const int fd = memfd_create("stand-in-keymap", MFD_CLOEXEC);
  // Counts the closing NUL, which clients expect to find within the size they are told.
  const std::size_t size = state.keymapText.size() + 1;
  if (fd >= 0 && write(fd, state.keymapText.c_str(), size) == static_cast<ssize_t>(size)) {
    wl_keyboard_send_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                            static_cast<std::uint32_t>(size));
  }
  // The event carries a duplicate of the descriptor, so this one can be closed although the event
  // may not have been flushed yet.
  if (fd >= 0) close(fd);
  if (wl_resource_get_version(keyboard) >= WL_KEYBOARD_REPEAT_INFO_SINCE_VERSION) {
    wl_keyboard_send_repeat_info(keyboard, 25, 600);
  }
  // The keyboard must be on the list before Focus looks through it, and the keymap must have gone
  // out before an enter does.
  state.keyboards.push_back(keyboard);
  state.Focus();
}

void GetTouch(wl_client* client, wl_resource* seat, std::uint32_t id) {
  wl_resource* touch =
      wl_resource_create(client, &wl_touch_interface, wl_resource_get_version(seat), id);
  wl_resource_set_implementation(touch, &kTouch, nullptr, nullptr);
}

constexpr struct wl_seat_interface kSeat = {.get_pointer = GetPointer,
                                            .get_keyboard = GetKeyboard,
                                            .get_touch = GetTouch,
                                            .release = DestroyResource};

// --- ext_session_lock_surface_v1, ext_session_lock_v1, ext_session_lock_manager_v1.

void AckLockSurface(wl_client*, wl_resource* resource, std::uint32_t) {
  // The serial is not compared: each lock surface is sent a single configure, so there is only one
  // to acknowledge.
  Data<LockSurface>(resource)->acked = true;
}

constexpr struct ext_session_lock_surface_v1_interface kLockSurface = {
    .destroy = DestroyResource, .ack_configure = AckLockSurface};

// The record's entry stays, marked as destroyed, because tests read it later and other entries are
// found by their index. Only the living object leaves state.lockSurfaces.
void LockSurfaceGone(wl_resource* resource) {
  State& state = State::Of(resource);
  LockSurface* lock = Data<LockSurface>(resource);
  state.record.lockSurfaces[lock->record].destroyed = true;
  if (lock->surface != nullptr) lock->surface->lock = nullptr;
  std::erase(state.lockSurfaces, lock);
  delete lock;
}

// Checks the surface and the output, enters both in the record, links the two objects and sends
// the configure. No buffer may have been attached or committed before this, as the client cannot
// know the size until it has the configure.
void GetLockSurface(wl_client* client, wl_resource* resource, std::uint32_t id,
                    wl_resource* surfaceResource, wl_resource* output) {
  State& state = State::Of(resource);
  Lock* lock = Data<Lock>(resource);
  Surface* surface = Data<Surface>(surfaceResource);
  const int index = OutputIndex(output);
  if (surface->lock != nullptr || surface->layer != nullptr) {
    return state.Error(resource, EXT_SESSION_LOCK_V1_ERROR_ROLE, "the surface has a role");
  }
  if (surface->hasBuffer || surface->attached) {
    return state.Error(resource, EXT_SESSION_LOCK_V1_ERROR_ALREADY_CONSTRUCTED,
                       "the surface has a buffer");
  }
  LockRecord& record = state.record.locks[lock->index];
  if (std::find(record.surfaceOutputs.begin(), record.surfaceOutputs.end(), index) !=
      record.surfaceOutputs.end()) {
    return state.Error(resource, EXT_SESSION_LOCK_V1_ERROR_DUPLICATE_OUTPUT,
                       "the output has a lock surface");
  }
  record.surfaceOutputs.push_back(index);
  auto* made = new LockSurface;
  made->resource = wl_resource_create(client, &ext_session_lock_surface_v1_interface, 1, id);
  made->surface = surface;
  made->lock = lock->index;
  made->output = index;
  made->width = state.outputs[index].width;
  made->height = state.outputs[index].height;
  // The index is taken just before the entry is appended, so the two agree. An index holds where a
  // pointer would not, since the vector may move its entries as it grows.
  made->record = static_cast<int>(state.record.lockSurfaces.size());
  state.record.lockSurfaces.push_back(
      {.lock = lock->index, .output = index, .commits = 0, .last = {}});
  surface->lock = made;
  wl_resource_set_implementation(made->resource, &kLockSurface, made, LockSurfaceGone);
  state.lockSurfaces.push_back(made);
  // From here the client owes an acknowledgement and then a buffer of exactly this size: for an
  // output of 640 x 480, one of 640 x 480 and no other.
  ext_session_lock_surface_v1_send_configure(made->resource, wl_display_next_serial(state.display),
                                             made->width, made->height);
  // This may be the surface that the holder's keyboards were waiting for.
  state.Focus();
}

// Allowed for a lock that was never granted, whether refused or still unanswered. Once locked has
// been sent, record.locked stays true and this request is an error, even after EndLock.
void DestroyLock(wl_client*, wl_resource* resource) {
  State& state = State::Of(resource);
  Lock* lock = Data<Lock>(resource);
  LockRecord& record = state.record.locks[lock->index];
  if (record.locked) {
    return state.Error(resource, EXT_SESSION_LOCK_V1_ERROR_INVALID_DESTROY,
                       "destroyed while locked; unlock_and_destroy is the way");
  }
  record.destroyed = true;
  // Must be set before the resource is destroyed, because LockGone runs inside that call, reads
  // the flag and deletes the lock.
  lock->requested = true;
  wl_resource_destroy(resource);
}

void UnlockAndDestroy(wl_client*, wl_resource* resource) {
  State& state = State::Of(resource);
  Lock* lock = Data<Lock>(resource);
  LockRecord& record = state.record.locks[lock->index];
  if (!record.locked) {
    return state.Error(resource, EXT_SESSION_LOCK_V1_ERROR_INVALID_UNLOCK,
                       "unlocked without having been locked");
  }
  record.unlocked = true;
  lock->requested = true;
  // A lock that EndLock has finished is no longer the holder. Unlocking it then only tidies up and
  // leaves the session's state as it is, which may by now belong to another client.
  if (state.holder == lock) {
    state.holder = nullptr;
    state.entered.clear();
    state.record.sessionLocked = false;
  }
  wl_resource_destroy(resource);
}

constexpr struct ext_session_lock_v1_interface kLock = {.destroy = DestroyLock,
                                                        .get_lock_surface = GetLockSurface,
                                                        .unlock_and_destroy = UnlockAndDestroy};

// A client that dies locked leaves the session locked, with nobody to unlock it until another
// client takes the lock over.
void LockGone(wl_resource* resource) {
  State& state = State::Of(resource);
  Lock* lock = Data<Lock>(resource);
  // Also true of a client that was cut off for a protocol error, as its resources go without a
  // request of its own.
  if (!lock->requested) state.record.locks[lock->index].diedWith = true;
  if (state.holder == lock) state.holder = nullptr;
  delete lock;
}

// Ends in one of three ways: no answer, finished or locked. Each way appends one record, which
// keeps the index taken above the branches right. The handlers are in place before the policy is
// looked at, so a lock that gets no answer can still be destroyed.
void RequestLock(wl_client* client, wl_resource* manager, std::uint32_t id) {
  State& state = State::Of(manager);
  auto* lock = new Lock;
  lock->resource = wl_resource_create(client, &ext_session_lock_v1_interface, 1, id);
  lock->client = client;
  lock->index = static_cast<int>(state.record.locks.size());
  wl_resource_set_implementation(lock->resource, &kLock, lock, LockGone);
  LockRecord record;
  record.client = state.clients[client];
  if (state.policy == LockPolicy::NeverAnswer) {
    state.record.locks.push_back(record);
    return;
  }
  // Only a living holder stands in the way. After a client has died locked, holder is null while
  // sessionLocked is still true, and the next request is granted.
  if (state.policy == LockPolicy::Refuse || state.holder != nullptr) {
    record.finished = true;
    state.record.locks.push_back(record);
    ext_session_lock_v1_send_finished(lock->resource);
    return;
  }
  record.locked = true;
  state.record.locks.push_back(record);
  state.holder = lock;
  // Focus follows later, when the new holder has made a lock surface.
  state.entered.clear();
  state.record.sessionLocked = true;
  ext_session_lock_v1_send_locked(lock->resource);
}

constexpr struct ext_session_lock_manager_v1_interface kLockManager = {.destroy = DestroyResource,
                                                                       .lock = RequestLock};

// --- zwlr_layer_shell_v1: surfaces that are configured at their first commit.

void LayerSize(wl_client*, wl_resource*, std::uint32_t, std::uint32_t) {}
// Takes every request with a single number, ack_configure among them; the values are ignored.
void LayerValue(wl_client*, wl_resource*, std::uint32_t) {}
void LayerZone(wl_client*, wl_resource*, std::int32_t) {}
void LayerMargin(wl_client*, wl_resource*, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {
}
void LayerPopup(wl_client*, wl_resource*, wl_resource*) {}

constexpr struct zwlr_layer_surface_v1_interface kLayerSurface = {
    .set_size = LayerSize,
    .set_anchor = LayerValue,
    .set_exclusive_zone = LayerZone,
    .set_margin = LayerMargin,
    .set_keyboard_interactivity = LayerValue,
    .get_popup = LayerPopup,
    .ack_configure = LayerValue,
    .destroy = DestroyResource,
    .set_layer = LayerValue};

// The surface may live on without its role, so its pointer back is cleared.
void LayerSurfaceGone(wl_resource* resource) {
  LayerSurface* layer = Data<LayerSurface>(resource);
  if (layer->surface != nullptr) layer->surface->layer = nullptr;
  delete layer;
}

// Sends nothing yet, since the configure waits for the surface's first commit. A client may leave
// the output null and the choice to the compositor, and then gets output 0.
void GetLayerSurface(wl_client* client, wl_resource* shell, std::uint32_t id,
                     wl_resource* surfaceResource, wl_resource* output, std::uint32_t,
                     const char*) {
  Surface* surface = Data<Surface>(surfaceResource);
  auto* layer = new LayerSurface;
  layer->resource = wl_resource_create(client, &zwlr_layer_surface_v1_interface,
                                       wl_resource_get_version(shell), id);
  layer->surface = surface;
  layer->output = output != nullptr ? OutputIndex(output) : 0;
  surface->layer = layer;
  wl_resource_set_implementation(layer->resource, &kLayerSurface, layer, LayerSurfaceGone);
}

constexpr struct zwlr_layer_shell_v1_interface kLayerShell = {.get_layer_surface = GetLayerSurface,
                                                              .destroy = DestroyResource};

// --- zwlr_screencopy_manager_v1: the test's picture of the output, at once.

void CopyFrame(wl_client*, wl_resource* frame, wl_resource* buffer) {
  State& state = State::Of(frame);
  const int index = OutputIndex(frame);
  const OutputSpec& output = state.outputs[index];
  wl_shm_buffer* shm = wl_shm_buffer_get(buffer);
  // A buffer that is not shared memory or not of the output's size gets failed, and nothing is
  // written to it.
  if (shm == nullptr || wl_shm_buffer_get_width(shm) != output.width ||
      wl_shm_buffer_get_height(shm) != output.height) {
    zwlr_screencopy_frame_v1_send_failed(frame);
    return;
  }
  const int stride = wl_shm_buffer_get_stride(shm);
  wl_shm_buffer_begin_access(shm);
  auto* bytes = static_cast<std::uint8_t*>(wl_shm_buffer_get_data(shm));
  for (int y = 0; y < output.height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(bytes + y * stride);
    // The test's picture function is called here, on the server's thread, once for each pixel.
    for (int x = 0; x < output.width; ++x) row[x] = state.picture(index, x, y);
  }
  wl_shm_buffer_end_access(shm);
  zwlr_screencopy_frame_v1_send_flags(frame, 0);
  zwlr_screencopy_frame_v1_send_ready(frame, 0, 0, 0);
}

constexpr struct zwlr_screencopy_frame_v1_interface kFrame = {
    .copy = CopyFrame, .destroy = DestroyResource, .copy_with_damage = CopyFrame};

// Tells the client what buffer to bring and waits for its copy request. For a width of 640 the
// stride announced is 640 * 4 = 2560 bytes.
void CaptureOutput(wl_client* client, wl_resource* manager, std::uint32_t id, std::int32_t,
                   wl_resource* output) {
  State& state = State::Of(manager);
  const int index = OutputIndex(output);
  wl_resource* frame = wl_resource_create(client, &zwlr_screencopy_frame_v1_interface,
                                          wl_resource_get_version(manager), id);
  wl_resource_set_implementation(frame, &kFrame, reinterpret_cast<void*>(std::intptr_t{index}),
                                 nullptr);
  const OutputSpec& spec = state.outputs[index];
  zwlr_screencopy_frame_v1_send_buffer(frame, WL_SHM_FORMAT_XRGB8888, spec.width, spec.height,
                                       spec.width * 4);
  // From version 3 on a client waits for this event before it copies; an older one does not know
  // it.
  if (wl_resource_get_version(frame) >= ZWLR_SCREENCOPY_FRAME_V1_BUFFER_DONE_SINCE_VERSION) {
    zwlr_screencopy_frame_v1_send_buffer_done(frame);
  }
}

// Copies of a region are not offered: the frame is made, as the client has already named its id,
// and fails at once.
void CaptureRegion(wl_client* client, wl_resource* manager, std::uint32_t id, std::int32_t,
                   wl_resource*, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {
  wl_resource* frame = wl_resource_create(client, &zwlr_screencopy_frame_v1_interface,
                                          wl_resource_get_version(manager), id);
  wl_resource_set_implementation(frame, &kFrame, nullptr, nullptr);
  zwlr_screencopy_frame_v1_send_failed(frame);
}

constexpr struct zwlr_screencopy_manager_v1_interface kScreencopy = {
    .capture_output = CaptureOutput,
    .capture_output_region = CaptureRegion,
    .destroy = DestroyResource};

// --- the globals.

template <const wl_interface* Interface, auto* Implementation>
void Bind(wl_client* client, void*, std::uint32_t version, std::uint32_t id) {
  wl_resource* resource = wl_resource_create(client, Interface, static_cast<int>(version), id);
  wl_resource_set_implementation(resource, Implementation, nullptr, nullptr);
}

void BindSeat(wl_client* client, void*, std::uint32_t version, std::uint32_t id) {
  wl_resource* seat = wl_resource_create(client, &wl_seat_interface, static_cast<int>(version), id);
  wl_resource_set_implementation(seat, &kSeat, nullptr, nullptr);
  // Touch is not announced, though GetTouch would still answer a client that asks.
  wl_seat_send_capabilities(seat, WL_SEAT_CAPABILITY_KEYBOARD | WL_SEAT_CAPABILITY_POINTER);
  if (version >= WL_SEAT_NAME_SINCE_VERSION) wl_seat_send_name(seat, "seat0");
}

// The global's data is the output's index, passed on as the resource's user data. The table of
// handlers is null because wl_output has no requests at version 2, the version offered.
void BindOutput(wl_client* client, void* data, std::uint32_t version, std::uint32_t id) {
  const int index = static_cast<int>(reinterpret_cast<std::intptr_t>(data));
  const OutputSpec& spec = State::running->outputs[index];
  wl_resource* output =
      wl_resource_create(client, &wl_output_interface, static_cast<int>(version), id);
  wl_resource_set_implementation(output, nullptr, data, nullptr);
  wl_output_send_geometry(output, spec.x, spec.y, 0, 0, WL_OUTPUT_SUBPIXEL_UNKNOWN, "stand-in",
                          ("output-" + std::to_string(index + 1)).c_str(),
                          WL_OUTPUT_TRANSFORM_NORMAL);
  // The refresh rate is in millihertz, so 60000 stands for 60 Hz.
  wl_output_send_mode(output, WL_OUTPUT_MODE_CURRENT, spec.width, spec.height, 60000);
  if (version >= WL_OUTPUT_SCALE_SINCE_VERSION) wl_output_send_scale(output, 1);
  // Comes last, as it tells the client that the description is complete.
  if (version >= WL_OUTPUT_DONE_SINCE_VERSION) wl_output_send_done(output);
}

// Takes the listener out of the client's list before deleting it. The client's number is already
// in the records of its locks, so they stay readable.
void ClientGone(wl_listener* listener, void* data) {
  auto* client = static_cast<wl_client*>(data);
  State& state = *State::running;
  state.clients.erase(client);
  wl_list_remove(&listener->link);
  delete listener;
}

void ClientCreated(wl_listener*, void* data) {
  auto* client = static_cast<wl_client*>(data);
  State& state = *State::running;
  state.clients[client] = ++state.clientsSeen;
  auto* gone = new wl_listener;
  gone->notify = ClientGone;
  wl_client_add_destroy_listener(client, gone);
}

}  // namespace

// Appends, so it must be called for each output in the order of outputs, after the output itself
// has been added.
void ServerState::AddOutputGlobal(int index) {
  outputGlobals.push_back(wl_global_create(
      display, &wl_output_interface, 2, reinterpret_cast<void*>(std::intptr_t{index}), BindOutput));
}

// Builds everything before the thread starts, so nothing here needs a lock. It throws if the
// keymap cannot be made or the socket cannot be opened.
SessionLockServer::SessionLockServer(std::vector<OutputSpec> outputs, LockPolicy policy,
                                     std::function<std::uint32_t(int, int, int)> picture)
    : state_(std::make_unique<State>()) {
  State& state = *state_;
  state.outputs = std::move(outputs);
  state.policy = policy;
  state.picture = std::move(picture);
  state.xkb = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  const xkb_rule_names names{
      .rules = "evdev", .model = "pc105", .layout = "us", .variant = "", .options = ""};
  state.keymap = xkb_keymap_new_from_names(state.xkb, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
  if (state.keymap == nullptr) throw std::runtime_error("no US keymap (xkb-data)");
  state.keys = xkb_state_new(state.keymap);
  char* text = xkb_keymap_get_as_string(state.keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
  state.keymapText = text;
  std::free(text);

  state.display = wl_display_create();
  // Set before any client can connect, as the handlers find the state through it.
  State::running = &state;
  state.clientCreated.notify = ClientCreated;
  wl_display_add_client_created_listener(state.display, &state.clientCreated);
  wl_display_init_shm(state.display);
  wl_global_create(state.display, &wl_compositor_interface, 4, nullptr,
                   Bind<&wl_compositor_interface, &kCompositor>);
  wl_global_create(state.display, &wl_seat_interface, 5, nullptr, BindSeat);
  for (std::size_t i = 0; i < state.outputs.size(); ++i) state.AddOutputGlobal(static_cast<int>(i));
  wl_global_create(state.display, &zwlr_layer_shell_v1_interface, 4, nullptr,
                   Bind<&zwlr_layer_shell_v1_interface, &kLayerShell>);
  wl_global_create(state.display, &zwlr_screencopy_manager_v1_interface, 3, nullptr,
                   Bind<&zwlr_screencopy_manager_v1_interface, &kScreencopy>);
  wl_global_create(state.display, &ext_session_lock_manager_v1_interface, 1, nullptr,
                   Bind<&ext_session_lock_manager_v1_interface, &kLockManager>);

  // The socket is bound by its full path in the server's own directory, so the XDG_RUNTIME_DIR of
  // the test process plays no part.
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = (runtime_.path() / kSocket).string();
  std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      listen(fd, 16) != 0 || wl_display_add_socket_fd(state.display, fd) != 0) {
    throw std::runtime_error("cannot listen on " + path);
  }
  wake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  state.wake = wl_event_loop_add_fd(
      wl_display_get_event_loop(state.display), wake_, WL_EVENT_READABLE,
      [](int fd, std::uint32_t, void* data) {
        auto* server = static_cast<SessionLockServer*>(data);
        std::uint64_t count = 0;
        // Reading sets the counter back to 0, so several posts may be served by one wake-up. If
        // none is left to read, the call fails without blocking.
        if (read(fd, &count, sizeof(count)) < 0) return 0;
        std::vector<std::function<void(ServerState&)>> tasks;
        {
          const std::lock_guard<std::mutex> hold(server->mutex_);
          // Takes the whole queue under the mutex and runs it after letting go, so a test can post
          // while tasks run. A post whose task was caught by this swap may wake the loop once
          // more, to an empty list.
          tasks.swap(server->tasks_);
        }
        for (auto& task : tasks) task(*server->state_);
        return 0;
      },
      this);
  thread_ = std::thread([this] {
    State& state = *state_;
    wl_event_loop* loop = wl_display_get_event_loop(state.display);
    while (!state.done) {
      // The dispatch below waits without a time limit. Events still in the buffers would not reach
      // the clients until something else woke the loop.
      wl_display_flush_clients(state.display);
      wl_event_loop_dispatch(loop, -1);
    }
    // Destroying the clients runs the resources' destroy functions, which use the state and the
    // display, so this comes first. The event source goes before the display, which owns the loop.
    wl_display_destroy_clients(state.display);
    wl_event_source_remove(state.wake);
    wl_display_destroy(state.display);
  });
}

SessionLockServer::~SessionLockServer() {
  // Joins the thread first: until then handlers may still use running, the eventfd and the keymap.
  Kill();
  ServerState::running = nullptr;
  close(wake_);
  xkb_state_unref(state_->keys);
  xkb_keymap_unref(state_->keymap);
  xkb_context_unref(state_->xkb);
}

// May be called from another thread. The task is queued before the eventfd is written, so the loop
// finds it when it wakes, and tasks run in the order posted. After Kill they stay in the queue and
// are not run.
void SessionLockServer::Post(std::function<void(ServerState&)> task) {
  {
    const std::lock_guard<std::mutex> hold(mutex_);
    tasks_.push_back(std::move(task));
  }
  const std::uint64_t one = 1;
  if (write(wake_, &one, sizeof(one)) < 0) return;
}

void SessionLockServer::Kill() {
  // A test may call this itself, and the destructor calls it again; a thread can be joined only
  // once.
  if (killed_) return;
  killed_ = true;
  // Goes through the queue like other tasks, so what was posted before it is still carried out.
  Post([](State& state) { state.done = true; });
  thread_.join();
}

std::vector<std::string> SessionLockServer::ClientEnvironment() const {
  return {"XDG_RUNTIME_DIR=" + runtime_.path().string(), std::string("WAYLAND_DISPLAY=") + kSocket,
          "DISPLAY"};
}

// Copies the record on the server's thread and waits for the copy, so it is of one moment and
// includes the effect of tasks posted earlier. Calling it from within a task would wait for ever.
Record SessionLockServer::Snapshot() {
  // With the thread gone no task would fulfil the promise, so the answer is an empty record and
  // not the last one. A test must take its snapshot before Kill.
  if (killed_) return {};
  std::promise<Record> copy;
  std::future<Record> done = copy.get_future();
  // Capturing the local by reference works because the function does not return until the value is
  // there.
  Post([&copy](State& state) { copy.set_value(state.record); });
  return done.get();
}

// Takes the lock away from its holder, or does nothing if there is none. The record's locked flag
// stays set beside finished, so the client has to leave by unlock_and_destroy.
void SessionLockServer::EndLock() {
  Post([](ServerState& state) {
    if (state.holder == nullptr) return;
    state.record.locks[state.holder->index].finished = true;
    ext_session_lock_v1_send_finished(state.holder->resource);
    state.holder = nullptr;
    state.entered.clear();
    state.record.sessionLocked = false;
  });
}

void SessionLockServer::AddOutput(const OutputSpec& output) {
  Post([output](ServerState& state) {
    state.outputs.push_back(output);
    // The new output's index is the size after the append less one: a third output gets index 2.
    state.AddOutputGlobal(static_cast<int>(state.outputs.size()) - 1);
  });
}

// The index must be that of an output whose global still exists. The entry in outputs is kept, as
// lock surfaces and bound outputs may go on using the index.
void SessionLockServer::RemoveOutput(int output) {
  Post([output](ServerState& state) {
    wl_global_destroy(state.outputGlobals[output]);
    state.outputGlobals[output] = nullptr;
  });
}

void SessionLockServer::Type(const std::string& text) {
  Post([text](State& state) {
    // Reads each byte as a code point of its own. The cast keeps bytes from 0x80 up from turning
    // negative, so 0xE9 is looked up as U+00E9.
    for (const char c : text) state.Tap(xkb_utf32_to_keysym(static_cast<unsigned char>(c)));
  });
}

// Takes the name of an XKB keysym in its exact case, such as "Return" or "Escape".
void SessionLockServer::Key(const std::string& name) {
  Post(
      [name](State& state) { state.Tap(xkb_keysym_from_name(name.c_str(), XKB_KEYSYM_NO_FLAGS)); });
}

}  // namespace sessionlocktest
