/*
 * Starts the program: Main reads the leading options, makes either a headless display that records
 * frames or an X11 one, and passes it on with the remaining arguments joined into one command
 * line. RunProgram installs that display, sets up the screen and the control classes, and then
 * calls winMain. The display has to come first, since the screen takes its size and framebuffer
 * from it. A bad option, directory or picture ends Main with a status before winMain is reached.
 */
#include "kernel/startup.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "display/headless/builtin_desktop.h"
#include "display/headless/headless_display.h"
#include "display/headless/png.h"
#include "display/headless/recorder.h"
#include "display/x11/x11_display.h"
#include "exit_status.h"
#include "gdi/screen_dc.h"
#include "kernel/instance_lock.h"
#include "kernel/module_definition.h"
#include "user/controls.h"
#include "user/desktop.h"
#include "user/icons.h"
#include "user/message_queue.h"

namespace platform::kernel {
namespace {

constexpr WORD kInstance = 0x1D0E;
constexpr WORD kPreviousInstance = 0x1C0E;
// Bounds both sides, so that even the largest screen, 8192 x 8192 = 67108864 pixels, has a pixel
// count that fits an int.
constexpr int kMaxSide = 8192;
constexpr int kDefaultFrames = 200;

constexpr char kUsage[] =
    "usage: quarbel [--record DIR [--frames N] [--size WxH] [--desktop FILE.png]] "
    "[command line]\n"
    "       quarbel --help | --version\n"
    "  /s            run the screen saver\n"
    "  /c            configure it; any other command line does too\n"
    "  --record DIR  run on a headless screen and write it as PNG frames into DIR:\n"
    "                frame-0000.png once the first window is shown, then one per timer tick\n"
    "  --frames N    end after N ticks (default 200), with status 0\n"
    "  --size WxH    size of the headless screen (default 640x480)\n"
    "  --desktop F   the PNG picture on the headless screen at start\n";

// The two flags record that an option was present, which its value cannot tell: "--frames 200"
// equals the default, yet must be refused without --record.
struct Options {
  std::string record;
  int frames = kDefaultFrames;
  int width = 640;
  int height = 480;
  std::string desktop;
  bool framesGiven = false;
  bool sizeGiven = false;
  std::string commandLine;
};

// The whole text has to be the number: for "12a" the conversion stops at the 'a' and the end test
// fails, though value is 12 by then. Empty and overflowing texts fail through ec.
bool ParseInt(std::string_view text, int& value) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

// Splits at the first x: "640x480" gives 640 and 480, while "640x480x2" leaves "480x2" for the
// height and is refused. On failure width and height may already be changed.
bool ParseSize(std::string_view text, int& width, int& height) {
  size_t x = text.find_first_of("xX");
  return x != std::string_view::npos && ParseInt(text.substr(0, x), width) &&
         ParseInt(text.substr(x + 1), height) && width > 0 && height > 0 && width <= kMaxSide &&
         height <= kMaxSide;
}

// What --help and --version print; status 2 when it cannot all be written (a full disk...).
int PrintOut(const std::string& text) {
  // The flush is part of the test, because fputs may only fill the buffer and a full disk then
  // shows up when it is written out.
  const bool written = std::fputs(text.c_str(), stdout) != EOF && std::fflush(stdout) == 0;
  if (written) return 0;
  std::fputs("quarbel: cannot write to standard output\n", stderr);
  return kStatusUsage;
}

int UsageError(const std::string& message) {
  std::fprintf(stderr, "quarbel: %s\n%s", message.c_str(), kUsage);
  return kStatusUsage;
}

// The picture scaled to the screen, nearest pixel.
std::vector<std::uint32_t> Fit(const display::Picture& picture, int width, int height) {
  std::vector<std::uint32_t> out(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    // Since y stays below height, sy stays below picture.height: with 240 picture rows on 480
    // screen rows, y = 479 gives 479 * 240 / 480 = 239.
    int sy = static_cast<int>(static_cast<long>(y) * picture.height / height);
    for (int x = 0; x < width; ++x) {
      int sx = static_cast<int>(static_cast<long>(x) * picture.width / width);
      out[static_cast<size_t>(y) * width + x] =
          picture.pixels[static_cast<size_t>(sy) * picture.width + sx];
    }
  }
  return out;
}

}  // namespace

int RunProgram(std::unique_ptr<display::Display> display, const std::string& commandLine,
               WinMainProc winMain) {
  display::Display::Install(std::move(display));
  // The pointer was moved away, so the display is reached through Get() from here on.
  display::Display& d = display::Display::Get();
  gdi::Screen::Init(d.Width(), d.Height(), d.Framebuffer());
  d.CaptureScreen(gdi::Screen::Get().Pixels());
  user::KeepDesktop();
  user::RegisterControlClasses();

  // Declared outside the try block, so that the lock object lives until the function returns,
  // after winMain and FreeIcons.
  InstanceLock lock;
  HINSTANCE previous = lock.AnotherInstanceRunning() ? HINSTANCE(kPreviousInstance) : HINSTANCE();
  // A zero-terminated copy for winMain; with no arguments it still holds the zero, so that winMain
  // gets an empty string.
  std::vector<char> line(commandLine.begin(), commandLine.end());
  line.push_back(0);
  int status;
  // ProgramExit unwinds from any depth of winMain or Flush to here and brings the status with it.
  // Both ways out go on to FreeIcons; other exceptions pass through.
  try {
    status = winMain(HINSTANCE(kInstance), previous, line.data(), SW_SHOWNORMAL);
    user::MessageQueue::Get().Flush();
  } catch (const user::ProgramExit& exit) {
    status = exit.status;
  }
  user::FreeIcons();
  return status;
}

int Main(int argc, char** argv, WinMainProc winMain) {
  Options options;
  int i = 1;
  // Takes the argument after the option and moves i onto it, so that the loop's own ++i steps past
  // it; false when the option is the last argument.
  auto value = [&](std::string& out) {
    if (i + 1 >= argc) return false;
    out = argv[++i];
    return true;
  };
  // Stops at the first argument without "--"; that one and everything after it belong to the
  // program's command line.
  for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
    std::string_view arg = argv[i];
    std::string text;
    if (arg == "--help") return PrintOut(kUsage);
    if (arg == "--version") {
      const ModuleDefinition& def = ProgramModuleDefinition();
      return PrintOut("quarbel 1.0: module " + def.name + ", \"" + def.description + "\"\n");
    }
    if (arg == "--record") {
      if (!value(options.record)) return UsageError("--record needs a directory");
    } else if (arg == "--frames") {
      options.framesGiven = true;
      if (!value(text) || !ParseInt(text, options.frames) || options.frames < 0) {
        return UsageError("--frames needs a number of ticks, 0 or more");
      }
    } else if (arg == "--size") {
      options.sizeGiven = true;
      if (!value(text) || !ParseSize(text, options.width, options.height)) {
        return UsageError("--size needs WIDTHxHEIGHT, each from 1 to " + std::to_string(kMaxSide));
      }
    } else if (arg == "--desktop") {
      if (!value(options.desktop)) return UsageError("--desktop needs a PNG file");
    } else {
      return UsageError("unknown option " + std::string(arg));
    }
  }
  for (; i < argc; ++i) {
    if (!options.commandLine.empty()) options.commandLine += ' ';
    options.commandLine += argv[i];
  }
  // Checked after the loop because --record may follow the options that depend on it.
  if (options.record.empty() &&
      (options.framesGiven || options.sizeGiven || !options.desktop.empty())) {
    return UsageError("--frames, --size and --desktop go with --record");
  }

  std::unique_ptr<display::Display> display;
  if (!options.record.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(options.record, ec);
    if (ec) return UsageError("cannot make the directory " + options.record);
    std::vector<std::uint32_t> desktop;
    if (!options.desktop.empty()) {
      std::string error;
      auto picture = display::ReadPng(options.desktop, error);
      if (!picture) return UsageError(error);
      // Scaled here so that the desktop has exactly width * height pixels, the size given to the
      // headless display.
      desktop = Fit(*picture, options.width, options.height);
    } else {
      desktop = display::BuiltinDesktop(options.width, options.height);
    }
    auto headless = std::make_unique<display::HeadlessDisplay>(options.width, options.height,
                                                               std::move(desktop));
    // Recording is set up while the pointer still has the HeadlessDisplay type; after the move it
    // is only a display::Display.
    display::RecordFrames(*headless, options.record, options.frames);
    display = std::move(headless);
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

}  // namespace platform::kernel
