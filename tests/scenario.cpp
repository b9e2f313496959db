/*
 * Runs the whole program inside the test's process, against a screen in memory and a temporary
 * Windows directory. The constructor builds directory setting, desktop picture, display and
 * session in that order, and Run then starts WinMain through the session. While the program runs,
 * the session's frame callbacks meet in Frame, which calls the scheduled checks and may end the
 * program. The session owns the display, so the raw pointer kept here is good only as long as the
 * session lives.
 */
#include "scenario.h"

#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "child_process.h"
#include "display/scaled_display.h"
#include "pictures.h"
#include "skeleton.h"
#include "user/message_queue.h"

namespace scenario {

// Packs the low eight bits of x and y into red and green and the next four bits of each into blue,
// so coordinates below 4096 stay distinct. For x = 300 and y = 200 the parts are 2C, C8 and 10,
// which gives 0x2CC810.
std::uint32_t DesktopPixel(int x, int y) {
  return static_cast<std::uint32_t>(((x & 0xFF) << 16) | ((y & 0xFF) << 8) |
                                    (((x >> 8) & 0xF) << 4) | ((y >> 8) & 0xF));
}

Scenario::Scenario(int width, int height, int scale) : width_(width), height_(height) {
  // The last argument replaces the value that an earlier scenario in the same process may have
  // left.
  setenv("QUARBEL_WINDIR", windir_.path().c_str(), 1);
  std::vector<std::uint32_t> desktop(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      desktop[static_cast<size_t>(y) * width + x] = DesktopPixel(x, y);
  }
  auto display =
      std::make_unique<platform::display::HeadlessDisplay>(width, height, std::move(desktop));
  // Taken before the move, and before a scaling wrapper may hide the headless display behind the
  // general interface.
  display_ = display.get();
  std::unique_ptr<platform::display::Display> shown = std::move(display);
  if (scale > 1)
    shown = std::make_unique<platform::display::ScaledDisplay>(std::move(shown), scale);
  session_.emplace(std::move(shown));
  session_->Observe(*this);
}

// Members die in reverse order, which would destroy checks_ before session_. Resetting the session
// first keeps everything that the callbacks use alive until it has gone.
Scenario::~Scenario() { session_.reset(); }

void Scenario::WriteIni(const std::string& content) {
  std::ofstream(windir_ / "control.ini", std::ios::binary) << content;
}

std::string Scenario::ReadIni() const {
  std::ifstream in(windir_ / "control.ini", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Scenario::FirstFrameShown() {
  pictures::Take(*display_);
  Frame(0);
}

void Scenario::TickDone(int tick) {
  ticks_ = tick;
  Frame(tick);
}

void Scenario::Frame(int tick) {
  for (auto& check : checks_) check(tick);
  // The checks come first, so the stop tick itself is still checked. The default of -1 matches no
  // frame.
  if (tick == stopTick_) platform::user::EndProgram(kStopped);
}

int Scenario::Run(const std::string& commandLine) {
  if (std::exchange(ran_, true)) throw std::logic_error("a scenario runs once");
  // The saver's globals start at 0 in a new process only.
  if (!child_process::ContinueTestInChild()) return kStopped;
  const int status = session_->Run(commandLine, WinMain);
  pictures::Take(*display_);
  return status;
}

std::uint32_t Scenario::Pixel(int x, int y) const {
  return display_->Shown()[static_cast<size_t>(y) * width_ + x];
}

}  // namespace scenario
