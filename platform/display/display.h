// The screen, the windows' host, the input devices and the clock beneath the window manager.
// Backends: a real X display (x11/), a headless virtual screen for tests and the recorder
// (headless/), and whatever a new backend brings in a folder of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/exit_status.h"
#include "base/region.h"
#include "display/surfaces.h"

namespace platform::display {

// Shift states as the backend last saw them.
struct KeyState {
  bool shift = false;
  bool control = false;
  bool alt = false;
};

// One input event, already in Windows terms: virtual-key codes, screen coordinates, and the
// Windows ANSI character that a key produces.
struct InputEvent {
  enum class Kind {
    KeyDown,     // vk, ch, repeat; alt held makes it a system key
    KeyUp,       // vk
    MouseMove,   // x, y
    ButtonDown,  // button, x, y
    ButtonUp,    // button, x, y
    FocusIn,     // the program got the keyboard focus; window: the window that someone else (the
                 // user through a window manager, another program) gave it to, which becomes the
                 // active one; 0: the program's active window has it
    FocusOut,    // another program took it
    KeysHeld,    // keys: the shift keys held as one of the program's windows gets the keyboard,
                 // which may have been elsewhere (a window manager's grab) when keys went up or
                 // down; any other key is up
    Moved,       // x, y: where the window's top-left corner now stands, moved by someone else
    Close,       // the window manager asks the window to close
  };
  Kind kind = Kind::MouseMove;
  std::uint16_t vk = 0;
  unsigned char ch = 0;  // 0 when the key produces no character
  bool repeat = false;   // a held key's repeated key-down
  int button = 0;        // 0 left, 1 right, 2 middle
  int x = 0;
  int y = 0;
  std::uint32_t window = 0;  // the top-level window that the event is for; 0 when not known
  KeyState keys = {};
};

// What the backend needs to know of a top-level window.
struct TopLevelWindow {
  std::uint32_t id = 0;  // the window's handle value
  Rect bounds;           // screen pixels
  std::string title;     // Windows ANSI
  std::string className;
  bool visible = false;
  bool topmost = false;  // saver mode: above everything, not managed
  bool wantsFocus = false;
  std::uint32_t owner = 0;  // the handle value of the window that owns this one; 0 for none
  bool dialog = false;      // a dialog box
};

// The program's icon: width x height pixels, row by row from the top, as 0xAARRGGBB with alpha
// 0 where the icon lets what is below show through.
struct ProgramIcon {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;
};

// The display's roles. Every entry has a harmless default, so that a backend implements only
// what it has: a backend with nothing but a size and Present shows the program on a virtual
// clock, with no input, no windows of its own and no lock.

// The screen and its pixels.
class Screen {
 public:
  virtual ~Screen() = default;

  // The screen in the program's pixels, each of which is Scale() x Scale() pixels of the device.
  // The framebuffer, its captures and what is presented are in device pixels:
  // Width() * Scale() x Height() * Scale() of them. Windows, input and the pointer are in the
  // program's pixels.
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual int Scale() const { return 1; }

  // The dots per inch that the desktop's settings ask for (X: the Xft.dpi resource), as they
  // give them; empty when they give none.
  virtual std::string SettingsDpi() const { return {}; }
  // The scale that the display itself gives the screen (Wayland: the output's whole scale),
  // which stands for the dots per inch there; nullopt where it gives none.
  virtual std::optional<int> SettingsScale() const { return std::nullopt; }

  // Memory of the framebuffer's XRGB pixels that the backend shows without copying, to hold
  // the screen's framebuffer; nullptr when the framebuffer is to have memory of its own.
  virtual std::uint32_t* Framebuffer() { return nullptr; }

  // Fills the screen's framebuffer with what the screen shows now: the desktop before any window
  // of the program. By default it stays as it is (black).
  virtual void CaptureScreen(std::uint32_t*) {}
  // Whether CaptureScreen had no picture to give because the system keeps what the screen shows
  // from the program on purpose (a screen locker that shows its savers nothing of the desktop):
  // the program then shows a picture of its own.
  virtual bool ScreenWithheld() const { return false; }

  // Shows the given part of the framebuffer, except what the display drew itself.
  virtual void Present(const std::uint32_t*, const Rect&) {}

  // The surfaces that this display draws itself; nullptr when everything is drawn in memory.
  virtual Surfaces* DisplaySurfaces() { return nullptr; }
};

// The program's top-level windows, as the system around the display sees them.
class WindowHost {
 public:
  virtual ~WindowHost() = default;

  // Top-level windows of the program: created, changed (moved, shown, hidden, retitled,
  // activated) and destroyed.
  virtual void UpdateWindow(const TopLevelWindow&) {}
  virtual void DestroyWindow(std::uint32_t) {}
  // The icon that the program's windows show where the system shows windows by their icon (a
  // task bar, a window list); set before the first window is made.
  virtual void SetProgramIcon(const ProgramIcon&) {}
};

// The keyboard and the pointer.
class InputDevices {
 public:
  virtual ~InputDevices() = default;

  // Saver mode: takes the keyboard and the pointer for the program alone from now on, without
  // waiting; while another program holds them, asks again until it has them.
  virtual void GrabInput() {}
  // Takes the keyboard and the pointer for the program alone now, waiting a few seconds at most.
  // False, with `error` saying why, when the program does not hold both then, or when holding
  // them would not keep input from other programs.
  virtual bool LockInput(std::string& error) {
    error = "this display cannot keep input from other programs";
    return false;
  }

  virtual void GetCursorPos(int& x, int& y) { x = y = 0; }
  virtual void SetCursorPos(int, int) {}
  virtual void ShowCursor(bool) {}
  virtual KeyState Keys() const { return {}; }
};

// The clock and the wait for input. By default a virtual clock that moves on to each deadline
// at once and no input at all: a wait with no deadline would never end, so it ends the program
// with kStatusNoInput.
class EventSource {
 public:
  virtual ~EventSource() = default;

  // Milliseconds since the backend started.
  virtual std::uint32_t Now() const { return virtualNow_; }

  // Waits until input arrives or the clock reaches `deadline` (none: no limit) and appends what
  // arrived. Returns false when the program must end, with the status EndStatus() gives.
  virtual bool WaitForInput(std::optional<std::uint32_t> deadline, std::vector<InputEvent>&) {
    if (!deadline) return false;
    if (*deadline > virtualNow_) virtualNow_ = *deadline;
    return true;
  }
  // The status that the program ends with once WaitForInput has returned false.
  virtual int EndStatus() const { return kStatusNoInput; }
  // Whether the display has gone away (and said so), so that what failed failed for that
  // reason: the program then ends with EndStatus().
  virtual bool Gone() const { return false; }
  // Whether the display ended the lock that LockInput took, as a compositor may once it has had
  // the session unlocked in a way of its own: the program then ends as after the password, with
  // the status EndStatus() gives.
  virtual bool LockEnded() const { return false; }

 protected:
  std::uint32_t virtualNow_ = 0;
};

// A display plays all four roles; the program's session owns it and the window manager holds it
// for as long as the session lives.
class Display : public Screen, public WindowHost, public InputDevices, public EventSource {};

}  // namespace platform::display
