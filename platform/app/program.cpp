#include "app/program.h"

#include <cstdio>
#include <filesystem>

#include "app/desktop_picture.h"
#include "app/guardian.h"
#include "app/options.h"
#include "app/recorder.h"
#include "app/saver_mode.h"
#include "base/exit_status.h"
#include "display/headless/headless_display.h"
#include "display/x11/x11_display.h"

namespace platform::app {
namespace {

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
  Session session(std::move(display));
  return session.Run(commandLine, winMain, instances, beforeSaver);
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
    // xscreensaver runs one hack on each screen, and restarts one that ends at once. xsecurelock
    // asks its saver to start over, and the walk then begins again with a new picture. (Asked
    // again in the moment between two runs, when no handler is installed, the process ends as
    // a saver without one would, and xsecurelock starts it again.)
    int status = kStatusStartOver;
    while (status == kStatusStartOver) {
      std::string error;
      std::unique_ptr<display::Display> display =
          display::CreateX11HackDisplay(options.hack->window, error);
      if (!display) {
        std::fprintf(stderr, "quarbel: %s\n", error.c_str());
        return kStatusNoDisplay;
      }
      status = RunProgram(std::move(display), options.commandLine, winMain, Instances::Many);
    }
    return status;
  }
  // A protected saver runs under a guardian that keeps the screen locked should it crash.
  if (SaverCommandLine(options.commandLine) && PasswordProtected()) {
    return RunGuarded(
        [&](GrabHandover* handover) { return RunOnX(options, winMain, handover, true); });
  }
  return RunOnX(options, winMain, nullptr, false);
}

}  // namespace platform::app
