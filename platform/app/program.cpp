#include "app/program.h"

#include <cstdio>
#include <filesystem>

#include "app/desktop_picture.h"
#include "app/options.h"
#include "app/recorder.h"
#include "base/exit_status.h"
#include "display/headless/headless_display.h"
#include "display/x11/x11_display.h"

namespace platform::app {

int RunProgram(std::unique_ptr<display::Display> display, const std::string& commandLine,
               WinMainProc winMain, Instances instances) {
  Session session(std::move(display));
  return session.Run(commandLine, winMain, instances);
}

int Main(int argc, char** argv, WinMainProc winMain) {
  ParsedOptions parsed = ParseOptions(argc, argv);
  if (parsed.status) return *parsed.status;
  const Options& options = parsed.options;

  std::unique_ptr<display::Display> display;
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
    display = std::move(headless);
  } else if (options.hack) {
    // xscreensaver runs one hack on each screen, and restarts one that ends at once.
    std::string error;
    display = display::CreateX11HackDisplay(options.hack->window, error);
    if (!display) {
      std::fprintf(stderr, "quarbel: %s\n", error.c_str());
      return kStatusNoDisplay;
    }
    return RunProgram(std::move(display), options.commandLine, winMain, Instances::Many);
  } else {
    std::string error;
    display = display::CreateX11Display(error);
    if (!display) {
      std::fprintf(stderr, "quarbel: %s\n", error.c_str());
      return kStatusNoDisplay;
    }
  }
  return RunProgram(std::move(display), options.commandLine, winMain);
}

}  // namespace platform::app
