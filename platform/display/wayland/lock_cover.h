// What the guardian of a password-protected saver holds of a Wayland compositor: a connection of
// its own through which it covers every output black and takes all input (the input
// inhibitor) the moment the saver has died, so that a crash never unlocks.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/lock_cover.h"

struct zwlr_input_inhibitor_v1;

namespace platform::display::wayland {

class Connection;
class OutputSurface;

// The guardian's hold on the compositor that $WAYLAND_DISPLAY names: where it has a session
// lock, which stays locked by itself, a connection that watches it (SessionLockGuard); else the
// covers and the input inhibitor (WaylandLockCover). nullptr, with `error` set, when there is
// no compositor with either to connect to.
std::unique_ptr<display::LockCover> OpenLockCover(std::string& error);

class WaylandLockCover final : public display::LockCover {
 public:
  // nullptr, with `error` set, when the compositor of `connection` has no layer shell or no
  // input inhibitor.
  static std::unique_ptr<WaylandLockCover> Open(std::unique_ptr<Connection> connection,
                                                std::string& error);
  ~WaylandLockCover() override;

  // Nothing to take at start: the saver takes the input inhibitor itself, which only one client
  // can hold; the covers are made in advance. False when the compositor is gone.
  bool Grab(std::string& error) override;
  // Covers every output black and takes all input, asking again for a few seconds while the
  // compositor still gives it to another client (the saver that has just died).
  void Cover() override;
  void Beneath() override {}
  // Lets go of the input, for the saver to take it, and of the covers: the compositor stacks
  // the surfaces of a layer in the order they were made, so the covers would hide the saver's.
  // New covers are made in advance, to show should the saver die.
  void HandOver() override;
  // Handles what the compositor has sent; input stays with the compositor's own routing (the
  // saver's surfaces, or the covers). False once the connection is gone.
  bool Pump(const InputRoutes& routes) override;
  // No prompt of its own: where the saver cannot start, the guardian keeps the outputs covered
  // and tries again.
  bool Asks() const override { return false; }
  void Ask(bool) override {}
  std::optional<std::string> Answer() override { return std::nullopt; }

  // The descriptor of the connection, which a child process must close.
  int ConnectionFd() const override;

 private:
  explicit WaylandLockCover(std::unique_ptr<Connection> connection);
  // Asks for covers of every output, which show nothing yet.
  void MakeCovers();
  // Makes the covers if there are none and waits until the compositor has configured them;
  // false when it is gone.
  bool Prepare();
  // Covers and takes the input, asking again for a few seconds; false when it has not both then.
  bool CoverNow();
  // One attempt; a refused inhibitor ends the connection, which is then made again.
  bool TryCover();
  void ReleaseInhibitor();

  std::unique_ptr<Connection> connection_;
  std::vector<std::unique_ptr<OutputSurface>> covers_;
  zwlr_input_inhibitor_v1* inhibitor_ = nullptr;
};

}  // namespace platform::display::wayland
