// A virtual screen of a given size with a virtual clock: the program runs on it for tests and for
// recording, never sleeping. Input is injected; actions run when the clock reaches their time.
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
  void GrabInput() override { grabbed_ = true; }
  bool LockInput(std::string&) override { return grabbed_ = true; }
  void GetCursorPos(int& x, int& y) override;
  void SetCursorPos(int x, int y) override;
  void ShowCursor(bool visible) override { cursorVisible_ = visible; }
  KeyState Keys() const override { return keys_; }
  std::uint32_t Now() const override { return now_; }
  bool WaitForInput(std::optional<std::uint32_t> deadline,
                    std::vector<InputEvent>& events) override;
  void FirstFrameShown() override;
  void TickDone() override;

  // Runs `action` once the clock has reached `time`, while the program waits.
  void At(std::uint32_t time, std::function<void()> action);
  // Called after each timer tick, with the tick's number from 1; and once the first window has
  // been shown and erased, with 0.
  void OnFrame(std::function<void(int)> observer) { onFrame_ = std::move(observer); }
  // Called when the program waits with no timer and nothing scheduled; it must schedule or
  // inject something, or end the program. Without it such a wait is an error.
  void OnIdle(std::function<void()> handler) { onIdle_ = std::move(handler); }

  // Input as a user makes it, delivered at the program's next wait.
  void Inject(const InputEvent& event);
  void Key(std::uint16_t vk, unsigned char ch = 0);
  void MoveMouse(int x, int y);
  void Click(int x, int y, int button = 0);
  // The pointer moves while another program has the input: no event reaches this one.
  void MoveCursorUnseen(int x, int y);

  const std::vector<TopLevelWindow>& Windows() const { return windows_; }
  bool Grabbed() const { return grabbed_; }
  bool CursorVisible() const { return cursorVisible_; }
  int Ticks() const { return ticks_; }
  // What is shown: the screen as last presented.
  const std::vector<std::uint32_t>& Shown() const { return shown_; }

 private:
  int width_;
  int height_;
  std::vector<std::uint32_t> desktop_;
  std::vector<std::uint32_t> shown_;
  std::uint32_t now_ = 0;
  std::multimap<std::uint32_t, std::function<void()>> actions_;
  std::deque<InputEvent> pending_;
  std::function<void(int)> onFrame_;
  std::function<void()> onIdle_;
  std::vector<TopLevelWindow> windows_;
  KeyState keys_;
  int cursorX_ = 0;
  int cursorY_ = 0;
  bool grabbed_ = false;
  bool cursorVisible_ = true;
  int ticks_ = 0;
  bool idled_ = false;  // the idle handler ran and nothing has happened since
};

}  // namespace platform::display
