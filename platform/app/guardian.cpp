#include "app/guardian.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/exit_status.h"
#include "display/lock_cover.h"
#include "display/open_display.h"

namespace platform::app {
namespace {

using Clock = std::chrono::steady_clock;
using Word = GuardianLink::Word;

// A start that fails is tried again after a pause that doubles from the first to the last.
constexpr int kFirstPause = 50;  // milliseconds
constexpr int kLongestPause = 3000;
// The saver waits this long at most for the guardian to let go of the input before it locks.
constexpr int kHandOverWait = 3000;  // milliseconds
// The guardian's answer to Word::Ready, once its cover has let go of the input.
constexpr char kHandedOver = 'H';
// After this many failed starts in a row the guardian asks for the password itself.
constexpr int kAskAfter = 4;
// The guardian's lost connection is opened again for this long before it gives up.
constexpr int kReconnectAttempts = 20;
constexpr int kReconnectPause = 100;  // milliseconds

// How one run of the child ended, and what it said.
struct Run {
  int status = 0;
  bool ready = false;
  bool locked = false;
  bool accepted = false;
  bool anotherInstance = false;
  bool displayGone = false;  // the guardian's own connection, and no new one
};

// The cover on a new connection, when the old one was lost while a child ran: grabbed, and
// covering the screens unless the child's windows are there.
std::unique_ptr<display::LockCover> Reconnect(const display::OpenRequest& request,
                                              bool saverShown) {
  for (int attempt = 0; attempt < kReconnectAttempts; ++attempt) {
    std::string error;
    std::unique_ptr<display::LockCover> cover = display::OpenLockCover(request, error);
    if (cover != nullptr && cover->Grab(error)) {
      if (!saverShown) cover->Cover();
      return cover;
    }
    usleep(kReconnectPause * 1000);
  }
  return nullptr;
}

void Heard(int link, Run& run) {
  char word = 0;
  while (recv(link, &word, 1, MSG_DONTWAIT) == 1) {
    switch (static_cast<Word>(word)) {
      case Word::Ready:
        run.ready = true;
        break;
      case Word::Locked:
        run.locked = true;
        break;
      case Word::Accepted:
        run.accepted = true;
        break;
      case Word::AnotherInstance:
        run.anotherInstance = true;
        break;
    }
  }
}

// One saver under the guardian, on the whole screen or on one monitor, and its link.
struct Seat {
  display::OpenRequest request;
  pid_t child = -1;
  int link = -1;   // the guardian's end
  int ended = -1;  // the child's process descriptor
  Run run;
  int failures = 0;  // starts in a row that ended before the saver locked
  bool first = true;
};

// Where the input goes: to the saver whose monitor holds the pointer.
display::InputRoutes Routes(const std::vector<Seat>& seats) {
  if (seats.size() == 1) return seats.front().link;
  display::InputRoutes routes(-1);
  for (const Seat& seat : seats) routes.Add(seat.request.monitor->area, seat.link);
  return routes;
}

void Close(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// Ends the savers still running but `except`, and waits for them.
void EndOthers(std::vector<Seat>& seats, const Seat* except) {
  for (Seat& seat : seats) {
    if (&seat != except && seat.child > 0) kill(seat.child, SIGKILL);
  }
  for (Seat& seat : seats) {
    if (&seat != except && seat.child > 0) waitpid(seat.child, nullptr, 0);
    if (&seat != except) seat.child = -1;
  }
}

// Hands the input to the children and listens to them until one of them ends; that one's seat.
// When the guardian's connection is gone and no new one can be made, the savers take the input
// themselves (they see their link's end): the one that ends first is waited for, and its run
// says that the display is gone.
Seat& Watch(const display::OpenRequest& request, std::vector<Seat>& seats,
            std::unique_ptr<display::LockCover>& cover, display::Blackout* between) {
  std::vector<pollfd> fds;
  for (;;) {
    for (Seat& seat : seats) {
      // A saver that could not be started counts as one that ended at once.
      if (seat.child < 0) return seat;
      if (waitpid(seat.child, &seat.run.status, WNOHANG) == seat.child) {
        Heard(seat.link, seat.run);
        return seat;
      }
    }
    fds.assign(1, {cover->ConnectionFd(), POLLIN, 0});
    fds.push_back({between != nullptr ? between->ConnectionFd() : -1, POLLIN, 0});
    bool described = true;
    for (const Seat& seat : seats) {
      fds.push_back({seat.link, POLLIN, 0});
      fds.push_back({seat.ended, POLLIN, 0});
      described = described && seat.ended >= 0;
    }
    // Without process descriptors, the children's ends are looked for every few milliseconds.
    if (poll(fds.data(), fds.size(), described ? -1 : 5) < 0 && errno != EINTR) continue;
    for (std::size_t i = 0; i < seats.size(); ++i) {
      Seat& seat = seats[i];
      if ((fds[2 + 2 * i].revents & POLLIN) == 0) continue;
      const bool ready = seat.run.ready;
      const bool locked = seat.run.locked;
      Heard(seat.link, seat.run);
      if (seat.run.ready && !ready) {
        cover->HandOver();
        send(seat.link, &kHandedOver, 1, MSG_DONTWAIT | MSG_NOSIGNAL);
      }
      if (seat.run.locked && !locked) cover->Beneath();
    }
    if (between != nullptr) between->Pump();
    if (cover->Pump(Routes(seats))) continue;
    const bool shown =
        std::any_of(seats.begin(), seats.end(), [](const Seat& seat) { return seat.run.locked; });
    cover = Reconnect(request, shown);
    if (cover != nullptr) continue;
    for (const Seat& seat : seats) shutdown(seat.link, SHUT_WR);
    int status = 0;
    pid_t first = -1;
    do {
      first = waitpid(-1, &status, 0);
    } while (first < 0 && errno == EINTR);
    auto it = std::find_if(seats.begin(), seats.end(),
                           [first](const Seat& seat) { return seat.child == first; });
    Seat& seat = it != seats.end() ? *it : seats.front();
    seat.run.status = status;
    Heard(seat.link, seat.run);
    seat.run.displayGone = true;
    return seat;
  }
}

// Keeps the screens covered and the input held for `ms` milliseconds (none: no limit), with the
// guardian's own prompt shown when `asking`; what was typed into it once Enter was pressed, or ""
// after the pause. Nullopt when the connection is gone and cannot be made again.
std::optional<std::string> Hold(const display::OpenRequest& request,
                                std::unique_ptr<display::LockCover>& cover, std::optional<int> ms,
                                bool asking) {
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms.value_or(0));
  cover->Ask(asking);
  for (;;) {
    int wait = -1;
    if (ms) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
      if (left <= 0) break;
      wait = static_cast<int>(left) + 1;
    }
    pollfd fd{cover->ConnectionFd(), POLLIN, 0};
    poll(&fd, 1, wait);
    if (!cover->Pump(-1)) {
      cover = Reconnect(request, false);
      if (cover == nullptr) return std::nullopt;
      cover->Ask(asking);
    }
    if (std::optional<std::string> answer = cover->Answer()) {
      cover->Ask(false);
      return answer;
    }
  }
  cover->Ask(false);
  return "";
}

}  // namespace

void GuardianLink::Tell(Word word) const {
  const char byte = static_cast<char>(word);
  while (send(fd_, &byte, 1, MSG_NOSIGNAL) < 0 && errno == EINTR) {
  }
}

void GuardianLink::Ready() const {
  Tell(Word::Ready);
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(kHandOverWait);
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    pollfd answer{fd_, POLLIN, 0};
    if (left <= 0 || poll(&answer, 1, static_cast<int>(left)) != 1) return;
    // Packets of forwarded input are longer than the one byte of the answer.
    char packet[64];
    const ssize_t got = recv(fd_, packet, sizeof(packet), MSG_DONTWAIT);
    if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) return;
    if (got == 1 && packet[0] == kHandedOver) return;
  }
}

namespace {

// Starts the saver of `seat` in a child process with a new link; false when there is no link. A
// child that cannot be made counts as one that ended at once.
bool Start(Seat& seat, std::vector<Seat>& seats, const display::LockCover& cover,
           const SaverProgram& program, Instances instances) {
  int link[2];
  if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, link) != 0) return false;
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    cover.CloseInChild();
    close(link[0]);
    // The other savers' links: each sees its own end when the guardian goes.
    for (Seat& other : seats) {
      Close(other.link);
      Close(other.ended);
    }
    const GuardianLink end(link[1]);
    std::exit(program(seat.request, &end, instances));
  }
  close(link[1]);
  seat.run = {};
  seat.child = child;
  if (child < 0) {
    close(link[0]);
    return true;
  }
  seat.link = link[0];
  seat.ended = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
  return true;
}

// The savers that the guardian runs: one on each monitor of `monitors`, or one on the whole screen.
std::vector<Seat> Seats(const display::OpenRequest& request, const std::vector<Rect>& monitors) {
  std::vector<Seat> seats;
  for (display::OpenRequest& seat : MonitorRequests(request, monitors, getpid(), true)) {
    seats.push_back(Seat{.request = std::move(seat), .run = {}});
  }
  return seats;
}

}  // namespace

int RunGuarded(const display::OpenRequest& request, const SaverProgram& program,
               const PasswordCheck& check) {
  std::string error;
  std::unique_ptr<display::LockCover> cover = display::OpenLockCover(request, error);
  if (cover == nullptr) return program(request, nullptr, Instances::One);
  if (!cover->Grab(error)) {
    std::fprintf(stderr, "quarbel: could not lock the screen: %s\n", error.c_str());
    return kStatusCouldNotLock;
  }
  MonitorLayout layout = ReadLayout(request);
  std::unique_ptr<display::Blackout> between = display::CoverBetween(request, layout.monitors);
  std::vector<Seat> seats = Seats(request, layout.monitors);
  for (Seat& seat : seats) {
    if (!Start(seat, seats, *cover, program, layout.instances())) {
      if (&seat != &seats.front()) continue;
      // No guardian can be set up: the program runs unguarded, and finds out itself what is
      // wrong with the display.
      cover.reset();
      return program(request, nullptr, Instances::One);
    }
  }
  for (;;) {
    Seat& seat = Watch(request, seats, cover, between.get());
    seat.child = -1;
    Close(seat.link);
    Close(seat.ended);
    const Run run = seat.run;
    const bool exited = WIFEXITED(run.status);
    const int status = exited ? WEXITSTATUS(run.status) : -1;
    const bool first = std::exchange(seat.first, false);
    if (run.accepted && status == 0) {
      EndOthers(seats, &seat);
      return 0;
    }
    if (first && run.anotherInstance && exited) {
      EndOthers(seats, &seat);
      return status;
    }
    // A first start that could not lock (on Wayland, where the saver takes the input itself, the
    // compositor refused it) or found no display it can draw on (an output that it cannot draw
    // for) has shown nothing: the saver refuses to run, as unguarded.
    if (first && !run.locked && (status == kStatusCouldNotLock || status == kStatusNoDisplay)) {
      EndOthers(seats, &seat);
      return status;
    }
    if (run.displayGone) {
      EndOthers(seats, &seat);
      return kStatusDisplayLost;
    }
    cover->Cover();
    if (status == kStatusMonitorsChanged) {
      // All of them start again, under the covers, on the monitors as they are now.
      EndOthers(seats, &seat);
      for (Seat& old : seats) {
        Close(old.link);
        Close(old.ended);
      }
      between.reset();
      layout = {};  // its lock too, before the new one is taken
      layout = ReadLayout(request);
      between = display::CoverBetween(request, layout.monitors);
      seats = Seats(request, layout.monitors);
      for (Seat& fresh : seats) {
        fresh.first = false;
        Start(fresh, seats, *cover, program, layout.instances());
      }
      continue;
    }
    seat.failures = run.locked ? 0 : seat.failures + 1;
    if (seat.failures >= kAskAfter && check && cover->Asks()) {
      // The saver cannot start: the guardian asks for the password itself, until a wrong one
      // has the saver tried again.
      const std::optional<std::string> typed = Hold(request, cover, std::nullopt, true);
      if (!typed) {
        EndOthers(seats, &seat);
        return kStatusDisplayLost;
      }
      if (check(*typed)) {
        EndOthers(seats, &seat);
        return 0;
      }
    } else if (seat.failures > 0) {
      const int pause = std::min(kLongestPause, kFirstPause << std::min(seat.failures - 1, 10));
      if (!Hold(request, cover, pause, false)) {
        EndOthers(seats, &seat);
        return kStatusDisplayLost;
      }
    }
    Start(seat, seats, *cover, program, layout.instances());
  }
}

}  // namespace platform::app
