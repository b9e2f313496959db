#include "app/guardian.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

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

// Hands the input to the child and listens to it until it ends.
Run Watch(const display::OpenRequest& request, pid_t child, int link,
          std::unique_ptr<display::LockCover>& cover) {
  Run run;
  const int ended = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
  for (;;) {
    if (waitpid(child, &run.status, WNOHANG) == child) break;
    pollfd fds[3] = {{cover->ConnectionFd(), POLLIN, 0}, {link, POLLIN, 0}, {ended, POLLIN, 0}};
    // Without a process descriptor, the child's end is looked for every few milliseconds.
    if (poll(fds, 3, ended >= 0 ? -1 : 5) < 0 && errno != EINTR) continue;
    if ((fds[1].revents & POLLIN) != 0) {
      const bool ready = run.ready;
      const bool locked = run.locked;
      Heard(link, run);
      if (run.ready && !ready) {
        cover->HandOver();
        send(link, &kHandedOver, 1, MSG_DONTWAIT | MSG_NOSIGNAL);
      }
      if (run.locked && !locked) cover->Beneath();
    }
    if (!cover->Pump(link)) {
      cover = Reconnect(request, run.locked);
      if (cover == nullptr) {
        // No connection of the guardian's own: the saver takes the input itself (it sees the
        // link's end) and still ends only after the password, or when the display is gone for
        // it too.
        shutdown(link, SHUT_WR);
        waitpid(child, &run.status, 0);
        run.displayGone = true;
        break;
      }
    }
  }
  if (ended >= 0) close(ended);
  Heard(link, run);
  return run;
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

int RunGuarded(const display::OpenRequest& request,
               const std::function<int(const GuardianLink*)>& program, const PasswordCheck& check) {
  std::string error;
  std::unique_ptr<display::LockCover> cover = display::OpenLockCover(request, error);
  int link[2];
  if (cover == nullptr || socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, link) != 0) {
    cover.reset();
    return program(nullptr);
  }
  if (!cover->Grab(error)) {
    std::fprintf(stderr, "quarbel: could not lock the screen: %s\n", error.c_str());
    return kStatusCouldNotLock;
  }
  int failures = 0;  // starts in a row that ended before the saver locked
  for (bool first = true;; first = false) {
    std::fflush(nullptr);
    const pid_t child = link[0] >= 0 ? fork() : -1;
    if (child == 0) {
      cover->CloseInChild();
      close(link[0]);
      const GuardianLink end(link[1]);
      std::exit(program(&end));
    }
    Run run;
    if (child > 0) {
      close(link[1]);
      run = Watch(request, child, link[0], cover);
      close(link[0]);
    } else if (link[0] >= 0) {
      close(link[0]);
      close(link[1]);
    }
    if (run.accepted && WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) return 0;
    if (first && run.anotherInstance && WIFEXITED(run.status)) return WEXITSTATUS(run.status);
    // A first start that could not lock (on Wayland, where the saver takes the input itself, the
    // compositor refused it) has shown nothing: the saver refuses to run, as unguarded.
    if (first && !run.locked && WIFEXITED(run.status) &&
        WEXITSTATUS(run.status) == kStatusCouldNotLock) {
      return kStatusCouldNotLock;
    }
    if (run.displayGone) return kStatusDisplayLost;
    cover->Cover();
    failures = run.locked ? 0 : failures + 1;
    if (failures >= kAskAfter && check && cover->Asks()) {
      // The saver cannot start: the guardian asks for the password itself, until a wrong one
      // has the saver tried again.
      const std::optional<std::string> typed = Hold(request, cover, std::nullopt, true);
      if (!typed) return kStatusDisplayLost;
      if (check(*typed)) return 0;
    } else if (failures > 0) {
      const int pause = std::min(kLongestPause, kFirstPause << std::min(failures - 1, 10));
      if (!Hold(request, cover, pause, false)) return kStatusDisplayLost;
    }
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, link) != 0) link[0] = link[1] = -1;
  }
}

}  // namespace platform::app
