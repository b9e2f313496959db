// The guardian of a password-protected saver: a small process that holds no Windows state and
// runs the program in a child. It holds the keyboard and the pointer from before anything shows
// until the password has been accepted, and hands their events to the child over a socket pair.
// Only the child's word that the password was accepted, followed by its exit with status 0, ends
// the guardian; should the child end in any other way (a signal, a lost X connection, a status
// of the platform's), the guardian covers every X screen black at once and starts it again.
// Where the display lists several monitors, the guardian runs a saver on each (monitor_savers.h),
// hands the input to the one whose monitor holds the pointer, starts one that ends again alone,
// and ends them all once one has had its password accepted; when the monitors change, it starts
// them all again, under its covers, on the new ones.
#pragma once

#include <functional>
#include <string>

#include "app/monitor_savers.h"
#include "display/open_display.h"

namespace platform::app {

// The child's end of its link to the guardian, and what it tells the guardian over it.
class GuardianLink {
 public:
  enum class Word : char {
    Ready = 'R',     // the saver is about to lock: a cover that must let go of the input does
    Locked = 'L',    // the saver holds the lock: its windows are about to show
    Accepted = 'A',  // the password was accepted: the saver is about to end with 0
    AnotherInstance = 'O',  // another saver of the same Windows directory runs: nothing to guard
  };

  explicit GuardianLink(int fd) : fd_(fd) {}
  // The descriptor over which the guardian hands over the input.
  int fd() const { return fd_; }
  void Tell(Word word) const;
  // Tells the guardian that the saver is about to lock, and waits (a few seconds at most) until
  // the guardian has let go of whatever input its cover holds. What the guardian forwarded before
  // that is dropped: nothing of the saver shows yet.
  void Ready() const;

 private:
  int fd_;
};

// Whether a password typed into the guardian's own prompt is the right one.
using PasswordCheck = std::function<bool(const std::string& typed)>;

// Runs `program` in a child process under a guardian and returns the program's final status:
// On the display that `request` opens: 0 once the password has been accepted (or when another saver
// runs), 4 when the guardian's own connection to the display is gone and cannot be made again, 5
// when the guardian cannot take the keyboard and the pointer at start. Runs it in this process,
// unguarded, when no guardian can be set up; it then finds out itself what is wrong with the
// display. After a few failed starts in a row, the guardian asks for the password itself, with a
// prompt of its own, and ends with 0 when `check` takes what was typed; a wrong one has the program
// started again.
int RunGuarded(const display::OpenRequest& request, const SaverProgram& program,
               const PasswordCheck& check);

}  // namespace platform::app
