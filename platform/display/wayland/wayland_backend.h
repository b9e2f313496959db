// The Display on a Wayland compositor: the screen is one output, shown on a surface that covers
// it: the first output, the other outputs covered black, or the output of a saver's monitor
// share alone. The surfaces are shown while the program has a window on the screen, and from
// the lock on while the session is locked.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "base/exit_status.h"
#include "display/display.h"
#include "display/open_display.h"
#include "display/wayland/capture.h"
#include "display/wayland/connection.h"
#include "display/wayland/input_lock.h"
#include "display/wayland/output_surface.h"
#include "display/wayland/seat_input.h"

namespace platform::display::wayland {

class WaylandBackend final : public Display {
 public:
  // `picture` is what `screen`, an output of the connection's, showed before the program; the
  // request's monitor share, where it has one, is that output's.
  WaylandBackend(std::unique_ptr<Connection> connection, const Output& screen, Picture picture,
                 const OpenRequest& request);
  ~WaylandBackend() override;

  int Width() const override { return picture_.width; }
  int Height() const override { return picture_.height; }
  // The output's scale at the start: the program's pixels are that many of the output's, as
  // large as the compositor makes everything else there.
  std::optional<int> SettingsScale() const override { return scale_; }
  std::uint32_t* Framebuffer() override { return framebuffer_.data(); }
  void CaptureScreen(std::uint32_t* pixels) override;
  void Present(const std::uint32_t* pixels, const Rect& changed) override;

  void UpdateWindow(const TopLevelWindow& window) override;
  void DestroyWindow(std::uint32_t id) override;

  bool LockInput(std::string& error) override;
  void GetCursorPos(int& x, int& y) override;
  // Wayland lets no client move the pointer: the position is the program's until it moves.
  void SetCursorPos(int x, int y) override { input_.SetCursor(x, y); }
  KeyState Keys() const override { return input_.keys(); }

  std::uint32_t Now() const override;
  bool WaitForInput(std::optional<std::uint32_t> deadline,
                    std::vector<InputEvent>& events) override;
  int EndStatus() const override { return LockEnded() ? 0 : endStatus_; }
  bool Gone() const override { return lostReported_; }
  bool LockEnded() const override { return lock_ && lock_->ended(); }

 private:
  // Covers every output with a surface of the program's, the first one showing the screen;
  // with the session lock, lock surfaces.
  void Cover(ext_session_lock_v1* lock);
  void Uncover();
  // While the outputs are covered, follows outputs that come (covered black) and go; with a
  // monitor share, covers its output alone.
  void FollowOutputs();
  // Whether an unprotected saver is to start again on other outputs: they are no longer those
  // of its monitor share, or, without one, there are several.
  bool OutputsChanged() const;
  // Where a surface of the program stands on the screen.
  SurfacePlace PlaceOf(wl_surface* surface) const;
  // Whether the screen can still be drawn on its output, which may have been scaled or turned
  // since the start: once it cannot, says why; an unprotected saver then ends (status 3), a
  // protected one goes on as well as the compositor shows it, since ending would unlock.
  bool ScreenFits();
  void Flush();
  bool LostConnection();

  std::unique_ptr<Connection> connection_;
  const Output& screen_;
  Picture picture_;
  int scale_;
  std::optional<MonitorShare> monitor_;
  bool protected_;
  std::vector<std::uint32_t> framebuffer_;
  SeatInput input_;
  std::unique_ptr<InputLock> lock_;
  std::vector<std::unique_ptr<OutputSurface>> surfaces_;
  ext_session_lock_v1* coveringLock_ = nullptr;  // the lock whose surfaces cover the outputs
  std::set<std::uint32_t> shownWindows_;
  Clock::time_point start_;
  bool lostReported_ = false;
  bool unfitReported_ = false;
  int endStatus_ = kStatusDisplayLost;
};

}  // namespace platform::display::wayland
