// The Display on a real X server: the framebuffer shown through one X window per top-level
// window of the program, the real pointer and keyboard, and the real clock.
#pragma once

#include <bitset>
#include <chrono>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "base/exit_status.h"
#include "display/display.h"
#include "display/x11/frame_image.h"
#include "display/x11/input_grabs.h"
#include "display/x11/screen_covers.h"
#include "display/x11/server_surfaces.h"
#include "display/x11/x_connection.h"
#include "display/x11/x_window.h"
#include "display/x11/xlib.h"

namespace platform::display::x11 {

class X11Backend final : public Display {
 public:
  explicit X11Backend(std::unique_ptr<XConnection> connection);
  ~X11Backend() override;

  int Width() const override { return connection_->width(); }
  int Height() const override { return connection_->height(); }

  std::uint32_t* Framebuffer() override { return image_.Direct(); }
  void CaptureScreen(std::uint32_t* pixels) override;
  void Present(const std::uint32_t* pixels, const Rect& changed) override;
  Surfaces* DisplaySurfaces() override { return surfaces_ ? &*surfaces_ : nullptr; }

  void UpdateWindow(const TopLevelWindow& window) override;
  void DestroyWindow(std::uint32_t id) override;
  void GrabInput() override;
  void SetProgramIcon(const ProgramIcon& icon) override { icon_ = icon; }
  bool LockInput(std::string& error) override;

  void GetCursorPos(int& x, int& y) override;
  void SetCursorPos(int x, int y) override;
  void ShowCursor(bool visible) override;
  KeyState Keys() const override { return keys_; }

  std::uint32_t Now() const override;

  bool WaitForInput(std::optional<std::uint32_t> deadline,
                    std::vector<InputEvent>& events) override;
  int EndStatus() const override { return kStatusDisplayLost; }

 private:
  // Saver mode keeps the server's own screen saver from starting over the program's: called at
  // each wait, it tells the server of activity about once a second while a saver window shows.
  void KeepServerSaverOff();

  XWindow* Find(std::uint32_t id);
  XWindow* FindX(Window xid);
  std::uint32_t IdOf(Window xid);

  // The program's windows are stacked among themselves in the order of windows_, the first on
  // top; they are raised above everything else.
  void MoveToTop(XWindow& window);
  void Restack();
  // Asks for the focus for the window; it stays wanted until the server says the window has it,
  // so that a window manager that takes the window into a frame, or that was not ready for the
  // first request, is asked again once it shows the window.
  void Focus(XWindow& window);
  // While a saver-mode window is on the screen, the other X screens are covered black.
  void CoverOtherScreens();

  // Shows the image's part `r` in every mapped window over it, except what the server drew.
  void Show(const Rect& r);
  // Before a window is hidden, moved or destroyed: what the server drew on it is read back.
  void KeepDrawn(const XWindow& window);

  // Asks for whichever grab the program does not hold yet; true once it holds both.
  bool TryGrab();
  void ReleaseGrabs();
  // While a grab is wanted and not held: asks again when it is time, and returns when to ask
  // next; nullopt when nothing is left to ask.
  std::optional<std::uint32_t> GrabRetryDue();

  // Reads the events that the server has sent: input goes to queued_, the rest is handled.
  void ReadEvents();
  void Handle(XEvent& event);
  void HandleKey(XKeyEvent& key);
  void HandleFocus(const XFocusChangeEvent& focus);
  void Queue(InputEvent event);
  void TrackModifiers(unsigned state);
  // The user pressed a key or a button at `time` in the window `xid`.
  void UserActed(Window xid, Time time);
  void ReportFocus();

  // Where the server or the window manager put a window (configure.cpp).
  void HandleConfigure(const XConfigureEvent& configure);
  void HandleReparent(const XReparentEvent& reparent);
  void FollowPlace(XWindow& window);
  void Placed(XWindow& window, int x, int y);
  void HandleClientMessage(const XClientMessageEvent& message);
  // Where the point (x, y) of the window `xid` is on the screen, by where the program's window
  // stands; (rootX, rootY) for a window that is not the program's.
  std::pair<int, int> OnScreen(Window xid, int x, int y, int rootX, int rootY);

  std::unique_ptr<XConnection> connection_;
  FrameImage image_;
  ScreenCovers otherScreens_;
  std::vector<std::unique_ptr<XWindow>> windows_;
  std::optional<ServerSurfaces> surfaces_;  // when the server's pixels are the framebuffer's
  ProgramIcon icon_;
  std::chrono::steady_clock::time_point start_;

  std::vector<InputEvent> queued_;
  Rect exposed_;  // screen pixels to show again from the image
  std::bitset<256> keysDown_;
  KeyState keys_;

  Window focused_ = None;            // the program's window that has the keyboard focus
  std::uint32_t focusReported_ = 0;  // the window last reported to have it; 0 after FocusOut
  std::uint32_t focusWanted_ = 0;    // a window that should have the focus and does not yet
  Time userTime_ = CurrentTime;      // the user's last key or click in the program
  bool cursorHidden_ = false;
  std::uint32_t nextServerSaverReset_ = 0;

  bool grabWanted_ = false;
  InputGrabs grabs_;
  std::uint32_t nextGrabTry_ = 0;
};

}  // namespace platform::display::x11
