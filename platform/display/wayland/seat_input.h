// The seat's keyboard and pointer as the program sees them: keys through the compositor's
// keymap (libxkbcommon) as virtual keys and Windows ANSI characters, repeated as the compositor
// says, and the pointer's movements and buttons in screen coordinates. The pointer has no image
// over the program's surfaces.
#pragma once

#include <xkbcommon/xkbcommon.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "display/display.h"
#include "display/wayland/connection.h"

namespace platform::display::wayland {

using Clock = std::chrono::steady_clock;

// Where a surface of the program stands on the screen, and how many of the screen's pixels one
// unit of the surface is (the output's scale).
struct SurfacePlace {
  int x = 0;
  int y = 0;
  int scale = 1;
};

class SeatInput {
 public:
  // `place` tells where a surface of the program stands on the screen.
  SeatInput(Connection& connection, std::function<SurfacePlace(wl_surface*)> place);
  ~SeatInput();
  SeatInput(const SeatInput&) = delete;
  SeatInput& operator=(const SeatInput&) = delete;

  // Appends the input that came since the last call, the repeats of a held key due by `now`
  // among it.
  void Take(Clock::time_point now, std::vector<InputEvent>& events);
  // When the held key repeats next; nullopt while none is held.
  std::optional<Clock::time_point> NextRepeat() const { return nextRepeat_; }

  KeyState keys() const { return keys_; }
  std::pair<int, int> cursor() const { return cursor_; }
  void SetCursor(int x, int y) { cursor_ = {x, y}; }

 private:
  void Capabilities(std::uint32_t capabilities);

  static void Keymap(void* data, wl_keyboard*, std::uint32_t format, int fd, std::uint32_t size);
  static void KeyboardEnter(void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {}
  static void KeyboardLeave(void* data, wl_keyboard*, std::uint32_t, wl_surface*);
  static void Key(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key,
                  std::uint32_t state);
  static void Modifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed,
                        std::uint32_t latched, std::uint32_t locked, std::uint32_t group);
  static void RepeatInfo(void* data, wl_keyboard*, std::int32_t rate, std::int32_t delay);

  static void PointerEnter(void* data, wl_pointer* pointer, std::uint32_t serial,
                           wl_surface* surface, std::int32_t x, std::int32_t y);
  static void PointerLeave(void*, wl_pointer*, std::uint32_t, wl_surface*) {}
  static void Motion(void* data, wl_pointer*, std::uint32_t, std::int32_t x, std::int32_t y);
  static void Button(void* data, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t button,
                     std::uint32_t state);
  static void Axis(void*, wl_pointer*, std::uint32_t, std::uint32_t, std::int32_t) {}
  static void Frame(void*, wl_pointer*) {}
  static void AxisSource(void*, wl_pointer*, std::uint32_t) {}
  static void AxisStop(void*, wl_pointer*, std::uint32_t, std::uint32_t) {}
  static void AxisDiscrete(void*, wl_pointer*, std::uint32_t, std::int32_t) {}

  void KeyEvent(std::uint32_t code, bool down, bool repeat);
  void TrackModifiers();
  void Queue(const InputEvent& event);
  // The cursor at (x, y) of the surface that the pointer is over.
  void MoveTo(wl_fixed_t x, wl_fixed_t y);

  wl_seat* seat_;
  std::function<SurfacePlace(wl_surface*)> place_;
  wl_keyboard* keyboard_ = nullptr;
  wl_pointer* pointer_ = nullptr;
  xkb_context* context_;
  xkb_keymap* keymap_ = nullptr;
  xkb_state* state_ = nullptr;
  std::vector<InputEvent> queued_;
  KeyState keys_;
  std::pair<int, int> cursor_{0, 0};
  SurfacePlace surface_;  // of the surface that the pointer is over

  int repeatRate_ = 25;  // per second; 0: keys do not repeat
  int repeatDelay_ = 600;
  std::uint32_t repeatKey_ = 0;
  std::optional<Clock::time_point> nextRepeat_;
};

}  // namespace platform::display::wayland
