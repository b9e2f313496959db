#include "app/program.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/desktop_picture.h"
#include "app/display_scale.h"
#include "app/guardian.h"
#include "app/monitor_savers.h"
#include "app/options.h"
#include "app/recorder.h"
#include "app/saver_mode.h"
#include "base/exit_status.h"
#include "display/headless/headless_display.h"
#include "display/open_display.h"
#include "display/scaled_display.h"

namespace platform::app {
namespace {

// A protected saver holds the keyboard and the pointer before it shows anything, or does not run.
BeforeSaver LockFirst(const GuardianLink* link) {
  return [link](display::Display& display) {
    if (link != nullptr) link->Ready();
    std::string error;
    if (display.LockInput(error)) {
      if (link != nullptr) link->Tell(GuardianLink::Word::Locked);
      return true;
    }
    // A display that has gone away has said so, and the program ends as it does then.
    if (!display.Gone()) {
      std::fprintf(stderr, "quarbel: could not lock the screen: %s\n", error.c_str());
    }
    return false;
  };
}

// A recording that cannot be written: one line, no usage, since the options were right.
int RecordingFailed(const std::string& error) {
  std::fprintf(stderr, "quarbel: %s\n", error.c_str());
  return kStatusUsage;
}

// The scale's sources but the display's own settings: --scale, and GDK_SCALE for a real display.
// A recording goes by --scale alone, so that it comes out the same wherever it is made.
ScaleSources ScaleOptions(const Options& options, bool real) {
  ScaleSources sources;
  sources.option = options.scale;
  const char* gdk = std::getenv("GDK_SCALE");
  if (real && gdk != nullptr && *gdk != '\0') sources.gdkScale = gdk;
  return sources;
}

// The display as the program sees it: the device's pixels in blocks of the scale that the
// options, the environment or the display's settings choose. A screen smaller than the scale
// keeps one device pixel per pixel.
std::unique_ptr<display::Display> Scaled(std::unique_ptr<display::Display> device,
                                         ScaleSources sources) {
  if (!sources.option && !sources.gdkScale) {
    sources.displayScale = device->SettingsScale();
    sources.dpi = device->SettingsDpi();
  }
  const ScaleChoice choice = ChooseScale(sources);
  if (!choice.warning.empty()) std::fprintf(stderr, "quarbel: %s\n", choice.warning.c_str());
  if (choice.scale == 1 || device->Width() < choice.scale || device->Height() < choice.scale) {
    return device;
  }
  return std::make_unique<display::ScaledDisplay>(std::move(device), choice.scale);
}

// What the command line asks of the display that the program shows its windows on.
display::OpenRequest Request(const Options& options) {
  display::OpenRequest request;
  request.backend = options.backend;
  request.saver = SaverCommandLine(options.commandLine);
  return request;
}

// Under a guardian, the saver tells it when it has locked, and when it ends because the password
// was accepted (or the compositor ended the lock itself): it then ends itself with status 0,
// which is also what a lost display cannot give.
int RunOnDisplay(display::OpenRequest request, const Options& options, WinMainProc winMain,
                 const GuardianLink* link, Instances instances, bool protectedSaver) {
  std::string error;
  if (link != nullptr) request.guardianLink = link->fd();
  std::unique_ptr<display::Display> display = display::OpenDisplay(request, error);
  if (!display) {
    std::fprintf(stderr, "quarbel: %s\n", error.c_str());
    return kStatusNoDisplay;
  }
  Session session(Scaled(std::move(display), ScaleOptions(options, true)));
  const int status = session.Run(options.commandLine, winMain, instances,
                                 protectedSaver ? LockFirst(link) : BeforeSaver());
  if (link != nullptr && session.SawAnotherInstance()) {
    link->Tell(GuardianLink::Word::AnotherInstance);
  } else if (link != nullptr && status == 0 &&
             (session.EndedByProgram() || session.LockEndedByDisplay())) {
    link->Tell(GuardianLink::Word::Accepted);
  }
  return status;
}

// The guardian's check of a password typed into its own prompt: the stored form, read now,
// before the lock is taken, against the scramble of what was typed.
PasswordCheck CheckWith(ScrambleProc scramble) {
  if (scramble == nullptr) return {};
  return [scramble, stored = StoredPassword()](const std::string& typed) {
    std::vector<char> text(typed.begin(), typed.end());
    text.push_back('\0');
    scramble(text.data());
    return lstrcmpi(stored.c_str(), text.data()) == 0;
  };
}

}  // namespace

int RunProgram(std::unique_ptr<display::Display> display, const std::string& commandLine,
               WinMainProc winMain, Instances instances, const BeforeSaver& beforeSaver) {
  Session session(std::move(display));
  return session.Run(commandLine, winMain, instances, beforeSaver);
}

int Main(int argc, char** argv, WinMainProc winMain, ScrambleProc scramble) {
  ParsedOptions parsed = ParseOptions(argc, argv);
  if (parsed.status) return *parsed.status;
  const Options& options = parsed.options;
  if (const ScaleChoice early = ChooseScale(ScaleOptions(options, options.record.empty()));
      !early.error.empty()) {
    return UsageError(early.error);
  }

  if (!options.record.empty()) {
    std::string error;
    auto desktop = DesktopPicture(options.desktop, options.width, options.height, error);
    if (!desktop) return UsageError(error);
    auto headless = std::make_unique<display::HeadlessDisplay>(options.width, options.height,
                                                               std::move(*desktop));
    std::unique_ptr<Recorder> recorder =
        Recorder::Open(*headless, options.record, options.animation, options.frames, error);
    if (!recorder) return RecordingFailed(error);
    Session session(Scaled(std::move(headless), ScaleOptions(options, false)));
    session.Observe(*recorder);
    const int status = session.Run(options.commandLine, winMain);
    if (!recorder->Finish(error)) return RecordingFailed(error);
    return status;
  }
  if (options.hack) {
    // xscreensaver runs one hack on each screen, and restarts one that ends at once. xsecurelock
    // asks its saver to start over, and the walk then begins again with a new picture. (Asked
    // again in the moment between two runs, when no handler is installed, the process ends as
    // a saver without one would, and xsecurelock starts it again.)
    int status = kStatusStartOver;
    while (status == kStatusStartOver) {
      std::string error;
      display::OpenRequest request;
      request.hackWindow = options.hack->window;
      std::unique_ptr<display::Display> display = display::OpenDisplay(request, error);
      if (!display) {
        std::fprintf(stderr, "quarbel: %s\n", error.c_str());
        return kStatusNoDisplay;
      }
      status = RunProgram(Scaled(std::move(display), ScaleOptions(options, true)),
                          options.commandLine, winMain, Instances::Many);
    }
    return status;
  }
  if (SaverCommandLine(options.commandLine)) {
    // A protected saver runs under a guardian that keeps the screen locked should it crash. On
    // several monitors, a saver runs on each.
    const bool protectedSaver = PasswordProtected();
    const SaverProgram saver = [&](const display::OpenRequest& request, const GuardianLink* link,
                                   Instances instances) {
      return RunOnDisplay(request, options, winMain, link, instances, protectedSaver);
    };
    if (protectedSaver) {
      display::OpenRequest request = Request(options);
      request.protectedSaver = true;
      return RunGuarded(request, saver, CheckWith(scramble));
    }
    return RunUnguarded(Request(options), saver);
  }
  return RunOnDisplay(Request(options), options, winMain, nullptr, Instances::One, false);
}

}  // namespace platform::app
