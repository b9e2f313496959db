/*
 * Owns one run of the program, from making its GDI and window state current to handing back an
 * exit status. Run goes through settings, instance lock, the caller's beforeSaver step and screen
 * capture in that order, and only then calls WinMain. Each early return comes before the capture,
 * and the lock and the settings snapshot are locals of Run, so they last until it returns.
 */
#include "app/session.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "app/builtin_desktop.h"
#include "app/saver_mode.h"
#include "base/exit_status.h"
#include "display/null_display.h"
#include "kernel/instance_lock.h"
#include "kernel/profile_read.h"
#include "kernel/resources.h"
#include "user/controls.h"
#include "user/desktop.h"

namespace platform::app {
namespace {

// Two different non-zero handles, so that a previous instance can be told from none and from the
// program itself.
constexpr WORD kInstance = 0x1D0E;
constexpr WORD kPreviousInstance = 0x1C0E;

// QUARBEL_MEMORY_SURFACES=1 has everything drawn in memory even where the display could draw.
bool MemorySurfacesForced() {
  const char* value = std::getenv("QUARBEL_MEMORY_SURFACES");
  return value != nullptr && std::string_view(value) == "1";
}

}  // namespace

Session::Session() : Session(std::make_unique<display::NullDisplay>(640, 480)) {}

// Members are initialised in the order the class declares them: the display first, because
// UserState takes a reference to it. MakeCurrent returns the state it replaces, which is kept for
// the destructor.
Session::Session(std::unique_ptr<display::Display> display)
    : display_(std::move(display)),
      gdi_(std::make_unique<gdi::GdiState>()),
      user_(std::make_unique<user::UserState>(*display_)),
      previousGdi_(gdi::GdiState::MakeCurrent(gdi_.get())),
      previousUser_(user::UserState::MakeCurrent(user_.get())) {
  gdi::Screen::Init(display_->Width(), display_->Height(), display_->Scale(),
                    display_->Framebuffer(),
                    MemorySurfacesForced() ? nullptr : display_->DisplaySurfaces());
}

// The windows end while both states are still current. Each state is freed before its predecessor
// is made current again, and the display goes last, as a member, after this body.
Session::~Session() {
  user::EndWindows();
  user_.reset();
  user::UserState::MakeCurrent(previousUser_);
  gdi_.reset();
  gdi::GdiState::MakeCurrent(previousGdi_);
}

void Session::Observe(user::FrameObserver& observer) { user_->frameObservers.push_back(&observer); }

int Session::Run(const std::string& commandLine, WinMainProc winMain, Instances instances,
                 const BeforeSaver& beforeSaver) {
  const bool saver = SaverCommandLine(commandLine);
  // A saver keeps its settings for the whole run, so that no read of them that fails once it has
  // locked counts as "protection off" (kernel/profile_read.h); one that cannot read them at all
  // does not start. (A hack asks for no password.)
  std::unique_ptr<kernel::ProfileSnapshot> settings;
  // Held takes the snapshot too, although it takes no lock below.
  if (saver && instances != Instances::Many) {
    std::string error;
    settings = kernel::ProfileSnapshot::Take(SettingsFile(), error);
    if (!settings) {
      std::fprintf(stderr, "quarbel: cannot read the settings: %s\n", error.c_str());
      return kStatusCouldNotLock;
    }
  }
  std::optional<kernel::InstanceLock> lock;
  if (instances == Instances::One) {
    lock.emplace(saver ? kernel::InstanceMode::Saver : kernel::InstanceMode::Configuration);
  }
  // Without a lock (Many or Held) this is false, so WinMain gets a null previous instance.
  const bool another = lock && lock->AnotherInstanceRunning();
  sawAnother_ = another;
  // Skipped when another instance runs: WinMain is still called then, and learns of the other
  // through its previous-instance argument.
  if (saver && !another && beforeSaver && !beforeSaver(*display_)) {
    return display_->Gone() ? display_->EndStatus() : kStatusCouldNotLock;
  }
  std::uint32_t* screen = gdi::Screen::Get().Pixels();
  display_->CaptureScreen(screen);
  if (display_->ScreenWithheld()) {
    // The picture is made in device pixels: 640x480 at scale 2 gives 1280x960. The screen's buffer
    // must hold that many, as the copy checks no size.
    const std::vector<std::uint32_t> picture = BuiltinDesktop(
        display_->Width() * display_->Scale(), display_->Height() * display_->Scale());
    std::copy(picture.begin(), picture.end(), screen);
  }
  gdi::ArgbImage icon = gdi::IconArgb(kernel::FindProgramIconImage());
  display_->SetProgramIcon({icon.width, icon.height, std::move(icon.pixels)});
  user::KeepDesktop();
  user::RegisterControlClasses();

  const HINSTANCE previous = another ? HINSTANCE(kPreviousInstance) : HINSTANCE();
  // WinMain takes a writable, zero-terminated LPSTR, so it gets a copy and the caller's string
  // stays unchanged.
  std::vector<char> line(commandLine.begin(), commandLine.end());
  line.push_back(0);
  const int status = winMain(HINSTANCE(kInstance), previous, line.data(), SW_SHOWNORMAL);
  user::MessageQueue::Get().Flush();
  user::FreeIcons();
  return user_->exitStatus.value_or(status);
}

// A status set by the platform wins even if a quit was posted as well.
bool Session::EndedByProgram() const { return !user_->exitStatus && user_->quitPosted; }

}  // namespace platform::app
