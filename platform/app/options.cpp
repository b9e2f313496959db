/*
 * Turns the command line into one Options value, or into the status with which the program ends
 * without a run. Two passes do it: the hack options are first taken out of the arguments wherever
 * they stand, then a loop reads the other options up to the first argument without two leading
 * dashes, and the rest becomes the saver's command line. Which options go with --record or with a
 * hack is checked after that loop, so their order does not matter there. A bad option ends the
 * parsing where it is met, with the usage on standard error.
 */
#include "app/options.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "app/display_scale.h"
#include "base/exit_status.h"
#include "kernel/module_definition.h"

namespace platform::app {
namespace {

// Keeps the pixel count of a headless screen within an int: 8192 x 8192 is 67,108,864.
constexpr int kMaxSide = 8192;

constexpr char kUsage[] =
    "usage: quarbel [--x11 | --wayland] [--scale N] [command line]\n"
    "       quarbel --record DIR|FILE.webp [--frames N] [--size WxH] [--desktop FILE.png] "
    "[--scale N] [command line]\n"
    "       quarbel [--scale N] --root | --window-id ID\n"
    "       quarbel --help | --version\n"
    "  /s            run the screen saver\n"
    "  /c            configure it; any other command line does too\n"
    "  --x11         run the saver on the X display ($DISPLAY), also on a Wayland session\n"
    "  --wayland     run the saver on the Wayland compositor ($WAYLAND_DISPLAY); the default\n"
    "                where it offers the layer shell\n"
    "  --root        run as an xscreensaver hack, in $XSCREENSAVER_WINDOW or the root window\n"
    "  --window-id ID  run as an xscreensaver hack in the window ID (0x hexadecimal or decimal)\n"
    "  --scale N     draw every pixel as N x N pixels of the screen (1 to 4); by default\n"
    "                $GDK_SCALE, else the X resource Xft.dpi (192 is 2), else 1\n"
    "  --record DIR  run on a headless screen and write it as PNG frames into DIR:\n"
    "                frame-0000.png once the first window is shown, then one per timer tick;\n"
    "                the frame-NNNN.png files of an earlier recording in DIR are removed first\n"
    "  --record FILE.webp  the same as one animated WebP file: lossless, 55 ms a frame, looping\n"
    "  --frames N    end after N ticks (default 200), with status 0\n"
    "  --size WxH    size of the headless screen (default 640x480)\n"
    "  --desktop F   the PNG picture on the headless screen at start, centred on black\n";

// True only when the whole text is one number in the range of int: "", "12x", " 5" and "+5" fail.
// A minus sign passes, so callers check the range themselves. After a failure the value may have
// changed all the same, as "12x" leaves 12 in it.
bool ParseInt(std::string_view text, int& value) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

// Splits at the first x: "640x480" gives 640 and 480, while "640x480x2" leaves "480x2" for the
// height, which ParseInt refuses.
bool ParseSize(std::string_view text, int& width, int& height) {
  size_t x = text.find_first_of("xX");
  return x != std::string_view::npos && ParseInt(text.substr(0, x), width) &&
         ParseInt(text.substr(x + 1), height) && width > 0 && height > 0 && width <= kMaxSide &&
         height <= kMaxSide;
}

ParsedOptions Ends(int status) { return ParsedOptions{{}, status}; }

// What `--record target` writes: a folder of frames for a folder that exists or a name without
// an extension (a folder to be made), an animation for a name that ends in ".webp"; nothing for
// anything else, such as "walk.gif" or a file that is there.
std::optional<bool> RecordsAnimation(const std::string& target) {
  const std::filesystem::path path(target);
  // With an error code these queries do not throw; a path that cannot be examined counts as no
  // folder.
  std::error_code ec;
  // Asked before the extension is looked at, so an existing folder named "walk.webp" gets frames.
  if (std::filesystem::is_directory(path, ec)) return false;
  std::string extension = path.extension().string();
  // The cast matters: tolower is undefined for the negative values that a plain char can have.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Comes before the test for existence, so an existing .webp file is accepted as a target.
  if (extension == ".webp") return true;
  if (!extension.empty() || std::filesystem::exists(path, ec)) return std::nullopt;
  return false;
}

// What --help and --version print; status 2 when it cannot all be written (a full disk...).
int PrintOut(const std::string& text) {
  // fputs may only fill the buffer; a full disk can show as late as the flush, so both results
  // count.
  const bool written = std::fputs(text.c_str(), stdout) != EOF && std::fflush(stdout) == 0;
  if (written) return 0;
  std::fputs("quarbel: cannot write to standard output\n", stderr);
  return kStatusUsage;
}

// Takes `--root` and `--window-id ID` out of the arguments, wherever they stand.
ParsedOptions TakeHackOptions(std::vector<char*>& args) {
  bool root = false;
  std::optional<unsigned long> window;
  // Steps on only past arguments that stay: after an erase, i already stands at the next one.
  for (size_t i = 1; i < args.size();) {
    std::string_view arg = args[i];
    if (arg == "--root") {
      root = true;
      args.erase(args.begin() + i);
    } else if (arg == "--window-id") {
      if (i + 1 >= args.size()) return Ends(UsageError("--window-id needs a window id"));
      window = ParseWindowId(args[i + 1]);
      if (!window) {
        return Ends(UsageError("--window-id needs a window id, not " + std::string(args[i + 1])));
      }
      args.erase(args.begin() + i, args.begin() + i + 2);
    } else {
      ++i;
    }
  }
  Options options;
  // An explicit id wins over --root, and XSCREENSAVER_WINDOW is then not even read. Of several
  // --window-id options the last one counts.
  if (window) {
    options.hack = HackTarget{*window};
  } else if (root) {
    options.hack = HackTarget{};
    const char* named = std::getenv("XSCREENSAVER_WINDOW");
    // Unset or empty, the variable leaves the window at 0, the root window.
    if (named != nullptr && *named) {
      window = ParseWindowId(named);
      if (!window) {
        return Ends(UsageError("XSCREENSAVER_WINDOW needs a window id, not " + std::string(named)));
      }
      options.hack->window = *window;
    }
  }
  return ParsedOptions{std::move(options), std::nullopt};
}

}  // namespace

std::optional<unsigned long> ParseWindowId(std::string_view text) {
  int base = 10;
  // A bare "0x" is not taken as a prefix; it is read as decimal and fails at the x.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    base = 16;
  }
  unsigned long id = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id, base);
  // X ids have 32 bits, but unsigned long may hold more, hence the upper bound. "0x1a" gives 26.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty() || id == 0 ||
      id > 0xFFFFFFFFul) {
    return std::nullopt;
  }
  return id;
}

int UsageError(const std::string& message) {
  std::fprintf(stderr, "quarbel: %s\n%s", message.c_str(), kUsage);
  return kStatusUsage;
}

ParsedOptions ParseOptions(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  ParsedOptions hack = TakeHackOptions(args);
  if (hack.status) return hack;
  // From here on both names mean the shortened copy, which has no null pointer at its end: argc is
  // the only bound, and args must not change any more.
  argc = static_cast<int>(args.size());
  argv = args.data();
  Options options = std::move(hack.options);
  bool framesGiven = false;
  bool sizeGiven = false;
  int i = 1;
  // Takes the next argument as the value, even one that begins with dashes, and moves i onto it so
  // that the loop steps past it. At the end of the arguments it leaves the output as it was.
  auto value = [&](std::string& out) {
    if (i + 1 >= argc) return false;
    out = argv[++i];
    return true;
  };
  // After the first other argument, options belong to the saver: in "/s --frames 5" all three
  // words go to its command line.
  for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
    std::string_view arg = argv[i];
    std::string text;
    if (arg == "--help") return Ends(PrintOut(kUsage));
    if (arg == "--version") {
      const kernel::ModuleDefinition& def = kernel::ProgramModuleDefinition();
      return Ends(PrintOut("quarbel 1.0: module " + def.name + ", \"" + def.description + "\"\n"));
    }
    if (arg == "--record") {
      // An empty name is refused because an empty record means no recording.
      if (!value(options.record) || options.record.empty()) {
        return Ends(UsageError("--record needs a folder or a FILE.webp"));
      }
      const std::optional<bool> animation = RecordsAnimation(options.record);
      if (!animation) {
        return Ends(UsageError("--record needs a folder or a FILE.webp, not " + options.record));
      }
      options.animation = *animation;
    } else if (arg == "--frames") {
      // Noted separately, since "--frames 200" cannot be told from the default by its value.
      framesGiven = true;
      if (!value(text) || !ParseInt(text, options.frames) || options.frames < 1) {
        return Ends(UsageError("--frames needs a number of ticks, 1 or more"));
      }
    } else if (arg == "--size") {
      sizeGiven = true;
      if (!value(text) || !ParseSize(text, options.width, options.height)) {
        return Ends(
            UsageError("--size needs WIDTHxHEIGHT, each from 1 to " + std::to_string(kMaxSide)));
      }
    } else if (arg == "--x11" || arg == "--wayland") {
      const Backend backend = arg == "--x11" ? Backend::X11 : Backend::Wayland;
      // Giving the same one twice is fine.
      if (options.backend != Backend::Automatic && options.backend != backend) {
        return Ends(UsageError("--x11 and --wayland exclude each other"));
      }
      options.backend = backend;
    } else if (arg == "--scale") {
      // The assignment is part of the test: an empty result means that the scale was refused.
      if (!value(text) || !(options.scale = ParseScale(text))) {
        return Ends(UsageError("--scale needs a whole number from 1 to " +
                               std::to_string(kMaxScale) + (text.empty() ? "" : ", not " + text)));
      }
    } else if (arg == "--desktop") {
      if (!value(options.desktop)) return Ends(UsageError("--desktop needs a PNG file"));
    } else {
      return Ends(UsageError("unknown option " + std::string(arg)));
    }
  }
  for (; i < argc; ++i) {
    // Joined with single spaces, so the bounds of arguments that contain spaces are lost.
    if (!options.commandLine.empty()) options.commandLine += ' ';
    options.commandLine += argv[i];
  }
  if (options.record.empty() && (framesGiven || sizeGiven || !options.desktop.empty())) {
    return Ends(UsageError("--frames, --size and --desktop go with --record"));
  }
  if (options.backend != Backend::Automatic && (!options.record.empty() || options.hack)) {
    return Ends(
        UsageError("--x11 and --wayland go neither with --record nor with a hack's options"));
  }
  if (options.hack) {
    if (!options.record.empty()) {
      return Ends(UsageError("--root and --window-id run on the X display, not with --record"));
    }
    // Replaces whatever command line was given: "--root /c" runs the saver too.
    options.commandLine = "/s";
  }
  return ParsedOptions{std::move(options), std::nullopt};
}

}  // namespace platform::app
