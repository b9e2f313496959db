// The program's own options, before the saver's command line:
// `quarbel [platform options] [command line of the saver]`.
#pragma once

#include <optional>
#include <string>

#include "display/open_display.h"

namespace platform::app {

// Where an xscreensaver hack draws: into a window that another program made.
struct HackTarget {
  unsigned long window = 0;  // 0: the root window
};

// The display that the saver runs on without --record: Wayland where the compositor offers what
// the saver needs, else X (Automatic), or the one that --x11 or --wayland asks for.
using Backend = display::BackendChoice;

struct Options {
  std::string record;      // empty: run on the X display or the Wayland compositor
  bool animation = false;  // record one animated WebP file, not a folder of frames
  Backend backend = Backend::Automatic;
  std::optional<HackTarget> hack;  // --root or --window-id: saver mode in another's window
  std::optional<int> scale;        // --scale: device pixels per pixel of the program
  int frames = 200;
  int width = 640;
  int height = 480;
  std::string desktop;
  std::string commandLine;
};

// What the options ask for: a run, or an answer that ends the program with a status.
struct ParsedOptions {
  Options options;
  std::optional<int> status;  // set when the program ends without running
};

// `--root` and `--window-id ID` may stand anywhere, since xscreensaver's settings program
// appends `--window-id` to the command that the user gave; either one means saver mode.
// `--root` draws into the window that $XSCREENSAVER_WINDOW names, else into the root window.
ParsedOptions ParseOptions(int argc, char** argv);

// A window id as xscreensaver gives it: hexadecimal with 0x or 0X, or decimal; 0 and anything
// else are not one.
std::optional<unsigned long> ParseWindowId(std::string_view text);

// Reports a bad option on standard error with the usage; returns the status for it.
int UsageError(const std::string& message);

}  // namespace platform::app
