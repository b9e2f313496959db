// Everything the window manager keeps while a program runs: the display it asks for everything
// that the screen, the windows' host, the input devices and the clock do, the windows and their
// classes, the queue, timers, input, focus, cursor, hooks, the desktop picture, icons and menus.
// The session makes one over its display, makes it the current one, and destroys it when the
// program has ended.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/display.h"
#include "user/cursor.h"
#include "user/focus.h"
#include "user/frame_observer.h"
#include "user/icons.h"
#include "user/input.h"
#include "user/message_queue.h"
#include "user/system_icons.h"
#include "user/system_menu.h"
#include "user/timers.h"
#include "user/window.h"
#include "windows.h"

namespace platform::user {

struct Popup;

struct UserState {
  explicit UserState(display::Display& display) : display(display) {}

  display::Display& display;
  WindowTable windows;
  MessageQueue queue;
  std::vector<Timer> timers;
  InputState input;
  FocusState focus;
  CursorState cursor;
  std::vector<HOOKPROC> hooks;
  std::vector<std::uint32_t> desktop;
  LoadedIcons icons;
  std::map<WORD, std::unique_ptr<IconImage>> systemIcons;
  Menus menus;
  Popup* popup = nullptr;  // the open system menu
  std::vector<void*> farPointers;
  std::map<std::string, UINT> registeredMessages;
  bool helpClassRegistered = false;
  // Told of the frames by the queue; the session's, not owned.
  std::vector<FrameObserver*> frameObservers;
  // Set once the program is to end: the status it ends with.
  std::optional<int> exitStatus;
  // Whether the program itself has called PostQuitMessage.
  bool quitPosted = false;

  // The state of the running program. There must be one: asking without one is a fault of the
  // platform's, which ends the process with a message.
  static UserState& Current();
  // Makes `state` the current one (nullptr: none) and returns the one that was.
  static UserState* MakeCurrent(UserState* state);
};

// Destroys the windows that are still there, as Windows does when a program ends without
// destroying them, and lets go of the icons it loaded.
void EndWindows();

}  // namespace platform::user
