// The program's one message queue: posted messages, input, paint, timers and the quit flag, in
// the order in which Windows hands them out.
#pragma once

#include <deque>
#include <optional>

#include "display/display.h"
#include "windows.h"

namespace platform::user {

class MessageQueue {
 public:
  static MessageQueue& Get();

  void Post(const MSG& msg);
  void PostFront(const MSG& msg);
  void PostInput(const MSG& msg);
  void PostQuit(int code);

  // Takes the next message that passes the filter, blocking (advancing a virtual clock) until
  // there is one.
  void Next(MSG& msg, HWND filter, UINT first, UINT last);

  // Input, paint and timers are looked at anew each time; this brings the screen up to date
  // and, while the program is not ending, tells the frame observers what has happened since the
  // last call.
  void Flush();

  DWORD Now() const;

 private:
  bool Take(MSG& msg, HWND filter, UINT first, UINT last);
  bool TakeFrom(std::deque<MSG>& queue, MSG& msg, HWND filter, UINT first, UINT last);
  // Input in the order it came; a key gets its window when it is taken.
  bool TakeInput(MSG& msg, HWND filter, UINT first, UINT last);
  bool TakePaint(MSG& msg, HWND filter);
  // Delivers the input that arrives until the deadline; nothing once the program is ending.
  void PumpInput(std::optional<std::uint32_t> deadline);
  // Waits for input until the next timer is due. With no timer, the wait has no end, unless a
  // frame observer asks for idle ticks: then it ends after one timer tick of the clock, which
  // counts as a tick.
  void Wait();

  std::deque<MSG> posted_;
  std::deque<MSG> input_;
  bool quit_ = false;
  int quitCode_ = 0;
  bool tickPending_ = false;
  int ticks_ = 0;
  bool firstFrameShown_ = false;
};

// Ends the program with the given status from anywhere inside it, such as the display's
// frame observers: the status is kept for the start-up code and a quit is posted. From then on no
// wait blocks and the display is asked for nothing more; a loop that waits for a message gets
// WM_QUIT.
void EndProgram(int status);

}  // namespace platform::user
