// A whole run of the program in this process, on a headless screen with a virtual clock: the
// test schedules input and checks, runs the program, and looks at the screen, the profile file
// and the exit status. The program's session lasts as long as the scenario, so that the test can
// look at the platform before and after the run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/session.h"
#include "display/headless/headless_display.h"
#include "temp_dir.h"
#include "user/frame_observer.h"

namespace scenario {

// A status of the test's own with which the run ends when the test stops it.
constexpr int kStopped = 99;

// The desktop picture of the scenarios: every pixel tells where it came from.
std::uint32_t DesktopPixel(int x, int y);

class Scenario : private platform::user::FrameObserver {
 public:
  // A screen of width x height device pixels; with a scale, the program's every pixel is
  // scale x scale of them.
  explicit Scenario(int width = 640, int height = 480, int scale = 1);
  ~Scenario();
  Scenario(const Scenario&) = delete;
  Scenario& operator=(const Scenario&) = delete;

  platform::display::HeadlessDisplay& Display() { return *display_; }
  const std::filesystem::path& WindowsDirectory() const { return windir_.path(); }
  void WriteIni(const std::string& content);
  std::string ReadIni() const;

  // Runs `check` after each timer tick (tick numbers from 1) and, with 0, once the first window
  // has been shown and erased.
  void EveryFrame(std::function<void(int)> check) { checks_.push_back(std::move(check)); }
  // Ends the run with kStopped after the given tick.
  void StopAfterTick(int tick) { stopTick_ = tick; }
  // The timer ticks that the run has had so far.
  int Ticks() const { return ticks_; }

  // Runs the program with the command line until it ends; returns its exit status.
  int Run(const std::string& commandLine);

  // The device's pixels.
  std::uint32_t Pixel(int x, int y) const;
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  void FirstFrameShown() override;
  void TickDone(int tick) override;
  // The checks, and the stop, of a frame: 0 for the first.
  void Frame(int tick);

  int width_;
  int height_;
  test_support::TempDir windir_;
  platform::display::HeadlessDisplay* display_;
  std::optional<platform::app::Session> session_;
  bool ran_ = false;
  std::vector<std::function<void(int)>> checks_;
  int stopTick_ = -1;
  int ticks_ = 0;
};

}  // namespace scenario
