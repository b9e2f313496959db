// A display whose every pixel of the program is N x N pixels of the device: the program sees a
// screen of the device's size divided by N (the columns and rows that are left over on the right
// and at the bottom stay black), windows, input and the pointer in its own pixels, and draws
// into a framebuffer of the device's full resolution, so that what it copies of the screen keeps
// every device pixel. Everything is drawn in memory: the device's own surfaces are not used.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "display/display.h"

namespace platform::display {

class ScaledDisplay final : public Display {
 public:
  // `scale` is 2 or more; `device` has at least `scale` pixels on each side.
  ScaledDisplay(std::unique_ptr<Display> device, int scale);

  int Width() const override { return device_->Width() / scale_; }
  int Height() const override { return device_->Height() / scale_; }
  int Scale() const override { return scale_; }
  std::string SettingsDpi() const override { return device_->SettingsDpi(); }
  std::optional<int> SettingsScale() const override { return device_->SettingsScale(); }
  std::uint32_t* Framebuffer() override;
  void CaptureScreen(std::uint32_t* pixels) override;
  bool ScreenWithheld() const override { return device_->ScreenWithheld(); }
  void Present(const std::uint32_t* pixels, const Rect& changed) override;

  void UpdateWindow(const TopLevelWindow& window) override;
  void DestroyWindow(std::uint32_t id) override { device_->DestroyWindow(id); }
  void SetProgramIcon(const ProgramIcon& icon) override { device_->SetProgramIcon(icon); }

  void GrabInput() override { device_->GrabInput(); }
  bool LockInput(std::string& error) override { return device_->LockInput(error); }
  void GetCursorPos(int& x, int& y) override;
  void SetCursorPos(int x, int y) override;
  void ShowCursor(bool visible) override { device_->ShowCursor(visible); }
  KeyState Keys() const override { return device_->Keys(); }

  std::uint32_t Now() const override { return device_->Now(); }
  bool WaitForInput(std::optional<std::uint32_t> deadline,
                    std::vector<InputEvent>& events) override;
  int EndStatus() const override { return device_->EndStatus(); }
  bool Gone() const override { return device_->Gone(); }
  bool LockEnded() const override { return device_->LockEnded(); }

 private:
  // Whether the device's framebuffer is exactly the program's screen times the scale.
  bool Exact() const { return device_->Width() % scale_ == 0 && device_->Height() % scale_ == 0; }
  // The device's whole framebuffer, when the program's is smaller: its own memory, or the
  // device's where it has some.
  std::uint32_t* DevicePixels();
  // The device's columns on the right and rows at the bottom beyond the program's screen.
  std::array<Rect, 2> Leftover() const;

  std::unique_ptr<Display> device_;
  int scale_;
  std::vector<std::uint32_t> framebuffer_;  // the program's, when not Exact()
  std::vector<std::uint32_t> devicePixels_;
  bool leftoverShown_ = false;  // the leftover columns and rows, black, have been presented
};

}  // namespace platform::display
