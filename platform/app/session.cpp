#include "app/session.h"

#include <optional>
#include <vector>

#include "kernel/instance_lock.h"
#include "user/controls.h"
#include "user/desktop.h"

namespace platform::app {
namespace {

constexpr WORD kInstance = 0x1D0E;
constexpr WORD kPreviousInstance = 0x1C0E;

}  // namespace

Session::Session()
    : gdi_(std::make_unique<gdi::GdiState>()),
      user_(std::make_unique<user::UserState>()),
      previousDisplay_(display::Display::MakeCurrent(nullptr)),
      previousGdi_(gdi::GdiState::MakeCurrent(gdi_.get())),
      previousUser_(user::UserState::MakeCurrent(user_.get())) {}

Session::Session(std::unique_ptr<display::Display> display) : Session() {
  display_ = std::move(display);
  display::Display::MakeCurrent(display_.get());
  gdi::Screen::Init(display_->Width(), display_->Height(), display_->Framebuffer());
  display_->CaptureScreen(gdi::Screen::Get().Pixels());
  user::KeepDesktop();
  user::RegisterControlClasses();
}

Session::~Session() {
  user::EndWindows();
  user_.reset();
  user::UserState::MakeCurrent(previousUser_);
  gdi_.reset();
  gdi::GdiState::MakeCurrent(previousGdi_);
  display_.reset();
  display::Display::MakeCurrent(previousDisplay_);
}

int Session::Run(const std::string& commandLine, WinMainProc winMain, Instances instances) {
  std::optional<kernel::InstanceLock> lock;
  if (instances == Instances::One) lock.emplace();
  HINSTANCE previous =
      lock && lock->AnotherInstanceRunning() ? HINSTANCE(kPreviousInstance) : HINSTANCE();
  std::vector<char> line(commandLine.begin(), commandLine.end());
  line.push_back(0);
  const int status = winMain(HINSTANCE(kInstance), previous, line.data(), SW_SHOWNORMAL);
  user::MessageQueue::Get().Flush();
  user::FreeIcons();
  return user_->exitStatus.value_or(status);
}

}  // namespace platform::app
