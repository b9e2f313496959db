// A virtual screen of a given size with the virtual clock: the program runs on it for tests and
// for recording, never sleeping. Input is injected; actions run when the clock reaches their
// time. A wait with no deadline and nothing scheduled ends the program, as on any display
// without input.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "display/display.h"

namespace platform::display {

class HeadlessDisplay : public Display {
 public:
  // `desktop` holds width x height XRGB pixels: the screen before the program shows anything.
  HeadlessDisplay(int width, int height, std::vector<std::uint32_t> desktop);

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void CaptureScreen(std::uint32_t* pixels) override;
  void Present(const std::uint32_t* pixels, const Rect& changed) override;
  void UpdateWindow(const TopLevelWindow& window) override;
  void DestroyWindow(std::uint32_t id) override;
  void GetCursorPos(int& x, int& y) override;
  void SetCursorPos(int x, int y) override;
  bool WaitForInput(std::optional<std::uint32_t> deadline,
                    std::vector<InputEvent>& events) override;

  // Runs `action` once the clock has reached `time`, while the program waits; a wait with no
  // deadline moves the clock on to the next action's time.
  void At(std::uint32_t time, std::function<void()> action);

  // Input as a user makes it, delivered at the program's next wait; the pointer's events happen
  // where it then stands, on the screen.
  void Inject(const InputEvent& event);
  // The pointer moves while another program has the input: no event reaches this one.
  void MoveCursorUnseen(int x, int y);

  const std::vector<TopLevelWindow>& Windows() const { return windows_; }
  // What is shown: the screen as last presented.
  const std::vector<std::uint32_t>& Shown() const { return shown_; }

 private:
  int width_;
  int height_;
  std::vector<std::uint32_t> desktop_;
  std::vector<std::uint32_t> shown_;
  std::multimap<std::uint32_t, std::function<void()>> actions_;
  std::deque<InputEvent> pending_;
  std::vector<TopLevelWindow> windows_;
  int cursorX_ = 0;
  int cursorY_ = 0;
};

}  // namespace platform::display
