// The Display on a real X server: the framebuffer shown through one X window per top-level
// window of the program, the real pointer and keyboard, and the real clock. It composes the
// parts that keep their own state: the program's windows and their stacking, the focus, the
// input's translation, saver mode's grabs and the server's own screen saver.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "base/exit_status.h"
#include "display/display.h"
#include "display/real_clock.h"
#include "display/x11/focus_tracker.h"
#include "display/x11/frame_image.h"
#include "display/x11/input_translation.h"
#include "display/x11/saver_grabs.h"
#include "display/x11/screen_covers.h"
#include "display/x11/server_saver.h"
#include "display/x11/server_surfaces.h"
#include "display/x11/settings_dpi.h"
#include "display/x11/window_stack.h"
#include "display/x11/x_connection.h"
#include "display/x11/x_window.h"
#include "display/x11/xlib.h"

namespace platform::display::x11 {

// What a saver knows of the monitors: those that it was started for (it ends with
// kStatusMonitorsChanged when the server lists others), and whether it takes the keyboard and the
// pointer itself, unguarded (of the savers on several monitors, one does).
struct MonitorPlan {
  std::vector<Rect> layout;
  bool takesInput = true;
};

class X11Backend final : public Display {
 public:
  // With `guardianLink`, the input comes from a guardian that holds it, as forwarded_input.h
  // says, and the backend takes no grabs of its own while the guardian is there.
  X11Backend(std::unique_ptr<XConnection> connection, std::optional<int> guardianLink,
             MonitorPlan monitors);
  ~X11Backend() override;

  int Width() const override { return connection_->width(); }
  int Height() const override { return connection_->height(); }
  std::string SettingsDpi() const override { return XftDpi(connection_->display()); }

  std::uint32_t* Framebuffer() override { return image_.Direct(); }
  // The screen is read into the image, which from then on mirrors what the framebuffer held when
  // last presented: exposed windows are drawn again from it.
  void CaptureScreen(std::uint32_t* pixels) override;
  void Present(const std::uint32_t* pixels, const Rect& changed) override;
  Surfaces* DisplaySurfaces() override { return surfaces_ ? &*surfaces_ : nullptr; }

  void UpdateWindow(const TopLevelWindow& window) override;
  void DestroyWindow(std::uint32_t id) override;
  void SetProgramIcon(const ProgramIcon& icon) override { windows_.SetIcon(icon); }

  void GrabInput() override;
  bool LockInput(std::string& error) override;
  void GetCursorPos(int& x, int& y) override;
  void SetCursorPos(int x, int y) override;
  void ShowCursor(bool visible) override;
  KeyState Keys() const override { return input_.keys(); }

  std::uint32_t Now() const override { return clock_.Now(); }
  bool WaitForInput(std::optional<std::uint32_t> deadline,
                    std::vector<InputEvent>& events) override;
  int EndStatus() const override { return endStatus_; }

 private:
  // While a saver-mode window is on the screen, the other X screens are covered black.
  void CoverOtherScreens();
  // Shows the image's part `r` in every mapped window over it, except what the server drew.
  void Show(const Rect& r);
  // Before a window is hidden, moved or destroyed: what the server drew on it is read back.
  void KeepDrawn(const XWindow& window);

  // Reads the events that the server has sent: input goes to queued_, the rest is handled.
  void ReadEvents();
  // Handles what the guardian has handed over; should it be gone, the grabs are the backend's.
  void ReadGuardian();
  void Handle(XEvent& event);
  // Whether the event tells of a change of a child of the root window, of any program, which
  // the backend follows so that no window comes above a saver window.
  bool AboutAnotherWindow(const XEvent& event) const;
  // Whether the window `changed` by `event` is one of the run of savers that this one belongs to
  // (or a cover of its runner): it is not put below this saver's windows.
  bool OfThisRun(const XEvent& event, Window changed) const;
  // The user pressed a key or a button at `time` in the window `xid`.
  void UserActed(Window xid, Time time);
  // `event` at the point (x, y) of the window `xid`, which is at (rootX, rootY) on the root.
  InputEvent At(InputEvent event, Window xid, int x, int y, int rootX, int rootY) const;
  void Queue(InputEvent event);

  std::unique_ptr<XConnection> connection_;
  RealClock clock_;
  FrameImage image_;
  ScreenCovers otherScreens_;
  WindowStack windows_;
  std::optional<ServerSurfaces> surfaces_;  // when the server's pixels are the framebuffer's
  InputTranslation input_;
  FocusTracker focus_;
  SaverGrabs grabs_;
  ServerSaver serverSaver_;

  std::optional<int> guardian_;  // the link to the guardian, while it is there
  MonitorPlan monitors_;
  int endStatus_ = kStatusDisplayLost;
  std::vector<InputEvent> queued_;
  Rect exposed_;  // screen pixels to show again from the image
};

}  // namespace platform::display::x11
