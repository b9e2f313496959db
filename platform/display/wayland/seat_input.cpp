/*
 * Turns the seat's Wayland events into a queue of input events. Capabilities makes and releases
 * the keyboard and pointer objects, whose static callbacks get the SeatInput back through their
 * data pointer. Until Keymap has set state_, Key and Modifiers do nothing. Keys pass through
 * KeyEvent and pointer positions through MoveTo, and what is to be reported ends in Queue. Take
 * hands the queue over and adds a repeat that is due, so held keys repeat only as often as Take is
 * called.
 */
#include "display/wayland/seat_input.h"

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <algorithm>

#include "display/xkb/keymap.h"

namespace platform::display::wayland {

SeatInput::SeatInput(Connection& connection, std::function<SurfacePlace(wl_surface*)> place)
    : seat_(connection.seat()),
      place_(std::move(place)),
      context_(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {
  // The callback captures this object, so it must not run after the object is gone. The members
  // are already initialized here, so it may run at once.
  connection.FollowSeat([this](std::uint32_t capabilities) { Capabilities(capabilities); });
}

SeatInput::~SeatInput() {
  if (keyboard_ != nullptr) wl_keyboard_release(keyboard_);
  if (pointer_ != nullptr) wl_pointer_release(pointer_);
  // The xkb unref functions accept null, which covers a seat that never sent a usable keymap.
  xkb_state_unref(state_);
  xkb_keymap_unref(keymap_);
  xkb_context_unref(context_);
}

// A keyboard or a pointer may come and go (the last keyboard unplugged, a virtual one that
// ends): the compositor no longer uses an object of one that went, and makes a new one for
// one that comes.
void SeatInput::Capabilities(std::uint32_t capabilities) {
  // Each announcement carries the full set of capabilities, not a change. Comparing it with the
  // pointers held makes a repeated one harmless: when a pointer joins a keyboard, the keyboard's
  // bit is set again but its object stays.
  if ((capabilities & WL_SEAT_CAPABILITY_KEYBOARD) == 0 && keyboard_ != nullptr) {
    wl_keyboard_release(keyboard_);
    keyboard_ = nullptr;
    // The release of a held key can no longer arrive, so the repeat would otherwise go on without
    // end.
    nextRepeat_.reset();
  }
  if ((capabilities & WL_SEAT_CAPABILITY_POINTER) == 0 && pointer_ != nullptr) {
    wl_pointer_release(pointer_);
    pointer_ = nullptr;
  }
  if ((capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0 && keyboard_ == nullptr) {
    static constexpr wl_keyboard_listener kKeyboard = {.keymap = Keymap,
                                                       .enter = KeyboardEnter,
                                                       .leave = KeyboardLeave,
                                                       .key = Key,
                                                       .modifiers = Modifiers,
                                                       .repeat_info = RepeatInfo};
    keyboard_ = wl_seat_get_keyboard(seat_);
    wl_keyboard_add_listener(keyboard_, &kKeyboard, this);
  }
  if ((capabilities & WL_SEAT_CAPABILITY_POINTER) != 0 && pointer_ == nullptr) {
    // The seat must be bound below version 8, the first that sends axis_value120: libwayland
    // aborts on an event whose listener entry is null. The empty handlers are there for the same
    // reason.
    static constexpr wl_pointer_listener kPointer = {.enter = PointerEnter,
                                                     .leave = PointerLeave,
                                                     .motion = Motion,
                                                     .button = Button,
                                                     .axis = Axis,
                                                     .frame = Frame,
                                                     .axis_source = AxisSource,
                                                     .axis_stop = AxisStop,
                                                     .axis_discrete = AxisDiscrete,
                                                     .axis_value120 = nullptr};
    pointer_ = wl_seat_get_pointer(seat_);
    wl_pointer_add_listener(pointer_, &kPointer, this);
  }
}

void SeatInput::Keymap(void* data, wl_keyboard*, std::uint32_t format, int fd, std::uint32_t size) {
  auto* input = static_cast<SeatInput*>(data);
  if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) {
    close(fd);
    return;
  }
  void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  // The mapping outlives the descriptor, which belongs to the client and would leak if it were not
  // closed on each path.
  close(fd);
  if (text == MAP_FAILED) return;
  // The size counts the text's terminating null, which the parser must not get, hence one less.
  xkb_keymap* keymap =
      xkb_keymap_new_from_buffer(input->context_, static_cast<const char*>(text), size - 1,
                                 XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
  munmap(text, size);
  // A keymap that does not compile leaves the former one in use. The old state and keymap are
  // dropped only once the new keymap exists.
  if (keymap == nullptr) return;
  xkb_state_unref(input->state_);
  xkb_keymap_unref(input->keymap_);
  input->keymap_ = keymap;
  input->state_ = xkb_state_new(keymap);
}

void SeatInput::KeyboardLeave(void* data, wl_keyboard*, std::uint32_t, wl_surface*) {
  auto* input = static_cast<SeatInput*>(data);
  // Without the focus the key's release goes elsewhere, so the repeat ends here.
  input->nextRepeat_.reset();
}

void SeatInput::Key(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key,
                    std::uint32_t state) {
  auto* input = static_cast<SeatInput*>(data);
  if (input->state_ == nullptr) return;
  // XKB numbers the keys from 8 on, evdev from 0.
  const std::uint32_t code = key + 8;
  const bool down = state == WL_KEYBOARD_KEY_STATE_PRESSED;
  input->KeyEvent(code, down, false);
  // The last repeating key pressed takes over: with A held, pressing B makes B repeat, and
  // releasing A then changes nothing. A key that does not repeat, such as Shift, leaves the
  // running repeat alone.
  if (down && input->repeatRate_ > 0 && xkb_keymap_key_repeats(input->keymap_, code)) {
    input->repeatKey_ = code;
    input->nextRepeat_ = Clock::now() + std::chrono::milliseconds(input->repeatDelay_);
  } else if (!down && code == input->repeatKey_) {
    input->nextRepeat_.reset();
  }
}

void SeatInput::KeyEvent(std::uint32_t code, bool down, bool repeat) {
  // Two symbols are looked up: the one typed with the current modifiers, and the one at level 0 of
  // the key's layout. On a US layout Shift+1 gives "!" as typed and "1" as base.
  const xkb_keysym_t typed = xkb_state_key_get_one_sym(state_, code);
  const xkb_keysym_t* syms = nullptr;
  const int count = xkb_keymap_key_get_syms_by_level(
      keymap_, code, xkb_state_key_get_layout(state_, code), 0, &syms);
  const xkb_keysym_t base = count > 0 ? syms[0] : XKB_KEY_NoSymbol;
  InputEvent event{.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp,
                   .vk = xkb::VirtualKey(base, typed),
                   .repeat = repeat,
                   .x = cursor_.first,
                   .y = cursor_.second};
  // Only a press carries a character; for a release ch keeps its default.
  if (down) {
    const bool control =
        xkb_state_mod_name_is_active(state_, XKB_MOD_NAME_CTRL, XKB_STATE_MODS_EFFECTIVE) > 0;
    event.ch = xkb::KeyCharacter(typed, control);
  }
  // The modifiers come after the key that changes them: a modifier key sets its own state.
  switch (base) {
    case XKB_KEY_Shift_L:
    case XKB_KEY_Shift_R:
      keys_.shift = down;
      break;
    case XKB_KEY_Control_L:
    case XKB_KEY_Control_R:
      keys_.control = down;
      break;
    case XKB_KEY_Alt_L:
    case XKB_KEY_Alt_R:
    case XKB_KEY_Meta_L:
    case XKB_KEY_Meta_R:
      keys_.alt = down;
      break;
  }
  Queue(event);
}

void SeatInput::Modifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed,
                          std::uint32_t latched, std::uint32_t locked, std::uint32_t group) {
  auto* input = static_cast<SeatInput*>(data);
  if (input->state_ == nullptr) return;
  // The compositor has already combined the keys' effects, so its masks are set as they are rather
  // than worked out from single keys. The group goes in as the locked layout, the other two
  // layouts being 0.
  xkb_state_update_mask(input->state_, depressed, latched, locked, 0, 0, group);
  input->TrackModifiers();
}

void SeatInput::TrackModifiers() {
  const auto active = [this](const char* name) {
    // The call returns -1 for a modifier that the keymap lacks, so only a value above 0 counts as
    // active.
    return xkb_state_mod_name_is_active(state_, name, XKB_STATE_MODS_EFFECTIVE) > 0;
  };
  keys_.shift = active(XKB_MOD_NAME_SHIFT);
  keys_.control = active(XKB_MOD_NAME_CTRL);
  keys_.alt = active(XKB_MOD_NAME_ALT);
}

void SeatInput::RepeatInfo(void* data, wl_keyboard*, std::int32_t rate, std::int32_t delay) {
  auto* input = static_cast<SeatInput*>(data);
  input->repeatRate_ = rate;
  input->repeatDelay_ = delay;
  if (rate <= 0) input->nextRepeat_.reset();
}

void SeatInput::PointerEnter(void* data, wl_pointer* pointer, std::uint32_t serial,
                             wl_surface* surface, std::int32_t x, std::int32_t y) {
  auto* input = static_cast<SeatInput*>(data);
  // No image: the pointer is hidden over the program's surfaces.
  wl_pointer_set_cursor(pointer, serial, nullptr, 0, 0);
  // The place is looked up once per entry and kept for the motions that follow, which do not name
  // their surface.
  input->surface_ = input->place_(surface);
  input->MoveTo(x, y);
}

void SeatInput::Motion(void* data, wl_pointer*, std::uint32_t, std::int32_t x, std::int32_t y) {
  auto* input = static_cast<SeatInput*>(data);
  input->MoveTo(x, y);
  input->Queue(
      {.kind = InputEvent::Kind::MouseMove, .x = input->cursor_.first, .y = input->cursor_.second});
}

void SeatInput::MoveTo(wl_fixed_t x, wl_fixed_t y) {
  // Scaling comes before rounding to keep the fraction: 10.5 units at scale 2 on a surface at 1920
  // give 1920 + 21 = 1941, where rounding first would give 1940.
  cursor_ = {surface_.x + wl_fixed_to_int(x * surface_.scale),
             surface_.y + wl_fixed_to_int(y * surface_.scale)};
}

void SeatInput::Button(void* data, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t button,
                       std::uint32_t state) {
  auto* input = static_cast<SeatInput*>(data);
  int which = 0;
  switch (button) {
    case BTN_LEFT:
      which = 0;
      break;
    case BTN_RIGHT:
      which = 1;
      break;
    case BTN_MIDDLE:
      which = 2;
      break;
    default:
      // Other buttons, such as the side ones, are dropped without an event.
      return;
  }
  // Wayland's button events have no position, so the last one from an entry or a motion is used.
  input->Queue({.kind = state == WL_POINTER_BUTTON_STATE_PRESSED ? InputEvent::Kind::ButtonDown
                                                                 : InputEvent::Kind::ButtonUp,
                .button = which,
                .x = input->cursor_.first,
                .y = input->cursor_.second});
}

void SeatInput::Queue(const InputEvent& event) {
  // Like Windows, one movement stands for all those since the last input was read.
  if (event.kind == InputEvent::Kind::MouseMove && !queued_.empty() &&
      queued_.back().kind == InputEvent::Kind::MouseMove) {
    // Only neighbouring movements merge. Move, move, press, move becomes move, press, move, so the
    // order around a click is kept.
    queued_.back() = event;
    return;
  }
  queued_.push_back(event);
}

void SeatInput::Take(Clock::time_point now, std::vector<InputEvent>& events) {
  // A program that was busy gets one repeat, not all those that it missed.
  if (nextRepeat_ && *nextRepeat_ <= now && state_ != nullptr) {
    // Goes through the queue like a real press, and so comes after the input already waiting
    // there.
    KeyEvent(repeatKey_, true, true);
    // Counted from now, not from the time that was due: at 25 per second the next comes 40 ms
    // after this call, however late it was. The lower bound of 1 keeps the division valid.
    nextRepeat_ = now + std::chrono::milliseconds(1000 / std::max(repeatRate_, 1));
  }
  events.insert(events.end(), queued_.begin(), queued_.end());
  queued_.clear();
}

}  // namespace platform::display::wayland
