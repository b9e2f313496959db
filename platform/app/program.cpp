#include "app/program.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "app/desktop_picture.h"
#include "app/guardian.h"
#include "app/options.h"
#include "app/recorder.h"
#include "app/saver_mode.h"
#include "base/exit_status.h"
#include "display/headless/headless_display.h"
#include "display/x11/x11_display.h"
#include "gdi/screen_dc.h"
#include "kernel/instance_lock.h"
#include "user/controls.h"
#include "user/desktop.h"
#include "user/icons.h"
#include "user/message_queue.h"

namespace platform::app {
namespace {

constexpr WORD kInstance = 0x1D0E;
constexpr WORD kPreviousInstance = 0x1C0E;

// QUARBEL_MEMORY_SURFACES=1 has everything drawn in memory even where the display could draw.
bool MemorySurfacesForced() {
  const char* value = std::getenv("QUARBEL_MEMORY_SURFACES");
  return value != nullptr && std::string_view(value) == "1";
}

// A protected saver holds the keyboard and the pointer before it shows anything, or does not run.
BeforeSaver LockFirst(GrabHandover* handover) {
  return [handover](display::Display& display) {
    if (handover != nullptr) handover->Take();
    std::string error;
    if (display.LockInput(error)) return true;
    std::fprintf(stderr, "quarbel: could not lock the screen: %s\n", error.c_str());
    return false;
  };
}

int RunOnX(const Options& options, WinMainProc winMain, GrabHandover* handover,
           bool protectedSaver) {
  std::string error;
  std::unique_ptr<display::Display> display = display::CreateX11Display(error);
  if (!display) {
    std::fprintf(stderr, "quarbel: %s\n", error.c_str());
    return kStatusNoDisplay;
  }
  return RunProgram(std::move(display), options.commandLine, winMain, Instances::One,
                    protectedSaver ? LockFirst(handover) : BeforeSaver());
}

}  // namespace

int RunProgram(std::unique_ptr<display::Display> display, const std::string& commandLine,
               WinMainProc winMain, Instances instances, const BeforeSaver& beforeSaver) {
  const bool saver = SaverCommandLine(commandLine);
  std::optional<kernel::InstanceLock> lock;
  if (instances == Instances::One) {
    lock.emplace(saver ? kernel::InstanceMode::Saver : kernel::InstanceMode::Configuration);
  }
  const bool previous = lock && lock->AnotherInstanceRunning();
  if (saver && !previous && beforeSaver && !beforeSaver(*display)) return kStatusCouldNotLock;

  display::Display::Install(std::move(display));
  display::Display& d = display::Display::Get();
  gdi::Screen::Init(d.Width(), d.Height(), d.Framebuffer(),
                    MemorySurfacesForced() ? nullptr : d.DisplaySurfaces());
  d.CaptureScreen(gdi::Screen::Get().Pixels());
  user::KeepDesktop();
  user::RegisterControlClasses();

  std::vector<char> line(commandLine.begin(), commandLine.end());
  line.push_back(0);
  int status;
  try {
    status = winMain(HINSTANCE(kInstance), previous ? HINSTANCE(kPreviousInstance) : HINSTANCE(),
                     line.data(), SW_SHOWNORMAL);
    user::MessageQueue::Get().Flush();
  } catch (const user::ProgramExit& exit) {
    status = exit.status;
  }
  user::FreeIcons();
  return status;
}

int Main(int argc, char** argv, WinMainProc winMain) {
  ParsedOptions parsed = ParseOptions(argc, argv);
  if (parsed.status) return *parsed.status;
  const Options& options = parsed.options;

  if (!options.record.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(options.record, ec);
    if (ec) return UsageError("cannot make the directory " + options.record);
    std::string error;
    auto desktop = DesktopPicture(options.desktop, options.width, options.height, error);
    if (!desktop) return UsageError(error);
    auto headless = std::make_unique<display::HeadlessDisplay>(options.width, options.height,
                                                               std::move(*desktop));
    RecordFrames(*headless, options.record, options.frames);
    std::unique_ptr<display::Display> display = std::move(headless);
    return RunProgram(std::move(display), options.commandLine, winMain);
  }
  if (options.hack) {
    // xscreensaver runs one hack on each screen, and restarts one that ends at once.
    std::string error;
    std::unique_ptr<display::Display> display =
        display::CreateX11HackDisplay(options.hack->window, error);
    if (!display) {
      std::fprintf(stderr, "quarbel: %s\n", error.c_str());
      return kStatusNoDisplay;
    }
    return RunProgram(std::move(display), options.commandLine, winMain, Instances::Many);
  }
  // A protected saver runs under a guardian that keeps the screen locked should it crash.
  if (SaverCommandLine(options.commandLine) && PasswordProtected()) {
    return RunGuarded(
        [&](GrabHandover* handover) { return RunOnX(options, winMain, handover, true); });
  }
  return RunOnX(options, winMain, nullptr, false);
}

}  // namespace platform::app
