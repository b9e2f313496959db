#include "app/session.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "app/builtin_desktop.h"
#include "app/saver_mode.h"
#include "base/exit_status.h"
#include "kernel/instance_lock.h"
#include "kernel/resources.h"
#include "user/controls.h"
#include "user/desktop.h"

namespace platform::app {
namespace {

constexpr WORD kInstance = 0x1D0E;
constexpr WORD kPreviousInstance = 0x1C0E;

// QUARBEL_MEMORY_SURFACES=1 has everything drawn in memory even where the display could draw.
bool MemorySurfacesForced() {
  const char* value = std::getenv("QUARBEL_MEMORY_SURFACES");
  return value != nullptr && std::string_view(value) == "1";
}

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
  gdi::Screen::Init(display_->Width(), display_->Height(), display_->Framebuffer(),
                    MemorySurfacesForced() ? nullptr : display_->DisplaySurfaces());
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

int Session::Run(const std::string& commandLine, WinMainProc winMain, Instances instances,
                 const BeforeSaver& beforeSaver) {
  const bool saver = SaverCommandLine(commandLine);
  std::optional<kernel::InstanceLock> lock;
  if (instances == Instances::One) {
    lock.emplace(saver ? kernel::InstanceMode::Saver : kernel::InstanceMode::Configuration);
  }
  const bool another = lock && lock->AnotherInstanceRunning();
  if (saver && !another && beforeSaver && display_ && !beforeSaver(*display_)) {
    return kStatusCouldNotLock;
  }
  if (display_) {
    std::uint32_t* screen = gdi::Screen::Get().Pixels();
    display_->CaptureScreen(screen);
    if (display_->ScreenWithheld()) {
      const std::vector<std::uint32_t> picture =
          BuiltinDesktop(display_->Width(), display_->Height());
      std::copy(picture.begin(), picture.end(), screen);
    }
    gdi::ArgbImage icon = gdi::IconArgb(kernel::FindProgramIconImage());
    display_->SetProgramIcon({icon.width, icon.height, std::move(icon.pixels)});
  }
  user::KeepDesktop();
  user::RegisterControlClasses();

  const HINSTANCE previous = another ? HINSTANCE(kPreviousInstance) : HINSTANCE();
  std::vector<char> line(commandLine.begin(), commandLine.end());
  line.push_back(0);
  const int status = winMain(HINSTANCE(kInstance), previous, line.data(), SW_SHOWNORMAL);
  user::MessageQueue::Get().Flush();
  user::FreeIcons();
  return user_->exitStatus.value_or(status);
}

}  // namespace platform::app
