// Input from the display becomes window messages: key and character messages for the window
// with the focus, mouse messages for the window under the cursor, activation on focus changes.
#pragma once

#include <array>

#include "display/display.h"
#include "windows.h"

namespace platform::user {

// The last click, for telling a double click.
struct ClickState {
  HWND hwnd;
  int button = -1;
  DWORD time = 0;
  int x = 0;
  int y = 0;
};

struct InputState {
  ClickState lastClick;
  WPARAM buttons = 0;  // the mouse buttons held, as MK_ bits
  // The shift keys as the input so far has left them. The display's own state is that of its
  // latest event, which may be ahead of the event being delivered.
  display::KeyState modifiers;
  std::array<bool, 256> keysTaken{};  // by virtual key: down as of the last key message taken
};

void DeliverInput(const display::InputEvent& event);

// Whether a press of `button` at `time` and the screen point x, y makes a double click with the
// press `first`: soon enough after it and near enough to it.
bool IsSecondClick(const ClickState& first, int button, DWORD time, int x, int y);
// The latest press that began a click (none once it has made a double click).
const ClickState& LatestClick();

// A window appeared under the cursor: it gets WM_SETCURSOR as it would for a movement.
void CursorWindowChanged();

// The Windows ANSI character that a key message's key produces, carried in the scan-code byte of
// its lParam; 0 for none.
BYTE CharOfKeyMessage(LPARAM lParam);

inline bool IsKeyMessage(UINT message) { return message >= WM_KEYDOWN && message <= WM_SYSCHAR; }

// The window that a key message taken from the queue now goes to: the focus, else the active
// window; 0 when there is none or it is disabled. Keys are queued without a window and given
// one when they are taken, since the keys before them may have moved the focus.
HWND KeyboardTarget();

// Where the display said which shift keys are held, the input holds this mark, which the program
// never gets: once the input before it has been taken, the key state is what it says.
constexpr UINT kKeysHeldMark = 0x03FF;

// A key message, or the mark, has been taken from the queue: the key state follows it.
void NoteKeyTaken(const MSG& msg);
// Whether the key was down as of the last key message taken from the queue, as GetKeyState
// tells it.
bool KeyHeld(WPARAM vk);

}  // namespace platform::user
