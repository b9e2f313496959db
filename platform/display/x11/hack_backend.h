// The Display of an xscreensaver hack: the program draws into a window that another program
// made (xscreensaver's, the preview in its settings, or another screen locker's), whose visual
// and depth are the screen's, and whose size too, unless the window is smaller than the monitor
// it sits on (a preview): it then shows the screen of that monitor in miniature. It shows no
// window of its own, never grabs or moves the pointer and reports no input or focus (the
// display's defaults): input belongs to the host, which ends the hack, or has it start over,
// with a signal.
#pragma once

#include <memory>
#include <optional>

#include "display/display.h"
#include "display/real_clock.h"
#include "display/x11/frame_image.h"
#include "display/x11/miniature.h"
#include "display/x11/settings_dpi.h"
#include "display/x11/termination_signals.h"
#include "display/x11/x_connection.h"
#include "display/x11/xlib.h"

namespace platform::display::x11 {

class HackBackend final : public Display {
 public:
  explicit HackBackend(std::unique_ptr<XConnection> connection);
  ~HackBackend() override;

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  std::string SettingsDpi() const override { return XftDpi(connection_->display()); }

  std::uint32_t* Framebuffer() override { return image_ ? image_->Direct() : nullptr; }
  // The picture that xscreensaver-getimage chooses, as the user set it up: the desktop (of the
  // whole monitor, for a window that shows it in miniature), a file or colour bars; black when
  // there is none. Where the settings ask for the desktop and the host keeps it from its
  // savers, the helper is not asked and the screen is withheld.
  void CaptureScreen(std::uint32_t* pixels) override;
  bool ScreenWithheld() const override { return withheld_; }
  void Present(const std::uint32_t* pixels, const Rect& changed) override;

  std::uint32_t Now() const override { return clock_.Now(); }
  bool WaitForInput(std::optional<std::uint32_t> deadline,
                    std::vector<InputEvent>& events) override;
  int EndStatus() const override;

 private:
  void ReadEvents();
  // Shows the part `r` (the window's pixels) of the window again.
  void Redraw(const Rect& r);

  std::unique_ptr<XConnection> connection_;
  // The screen's size: the window's when the program started (a window resized later is drawn
  // in as far as it goes), or that of the monitor it sits on when the window is smaller.
  int width_;
  int height_;
  // The screen's pixels; none when the window's visual is one whose pixels the program cannot
  // make.
  std::optional<FrameImage> image_;
  // How the screen shows in a window smaller than the monitor, and that monitor.
  std::optional<Miniature> miniature_;
  Rect monitor_;
  TerminationSignals signals_;
  RealClock clock_;
  Rect exposed_;
  bool targetGone_ = false;
  bool withheld_ = false;
};

}  // namespace platform::display::x11
