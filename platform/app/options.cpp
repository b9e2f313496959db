#include "app/options.h"

#include <charconv>
#include <cstdio>
#include <cstring>

#include "base/exit_status.h"
#include "kernel/module_definition.h"

namespace platform::app {
namespace {

constexpr int kMaxSide = 8192;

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

bool ParseInt(std::string_view text, int& value) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

bool ParseSize(std::string_view text, int& width, int& height) {
  size_t x = text.find_first_of("xX");
  return x != std::string_view::npos && ParseInt(text.substr(0, x), width) &&
         ParseInt(text.substr(x + 1), height) && width > 0 && height > 0 && width <= kMaxSide &&
         height <= kMaxSide;
}

ParsedOptions Ends(int status) { return ParsedOptions{{}, status}; }

}  // namespace

int UsageError(const std::string& message) {
  std::fprintf(stderr, "quarbel: %s\n%s", message.c_str(), kUsage);
  return kStatusUsage;
}

ParsedOptions ParseOptions(int argc, char** argv) {
  Options options;
  bool framesGiven = false;
  bool sizeGiven = false;
  int i = 1;
  auto value = [&](std::string& out) {
    if (i + 1 >= argc) return false;
    out = argv[++i];
    return true;
  };
  for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
    std::string_view arg = argv[i];
    std::string text;
    if (arg == "--help") {
      std::fputs(kUsage, stdout);
      return Ends(0);
    }
    if (arg == "--version") {
      const kernel::ModuleDefinition& def = kernel::ProgramModuleDefinition();
      std::printf("quarbel 1.0: module %s, \"%s\"\n", def.name.c_str(), def.description.c_str());
      return Ends(0);
    }
    if (arg == "--record") {
      if (!value(options.record)) return Ends(UsageError("--record needs a directory"));
    } else if (arg == "--frames") {
      framesGiven = true;
      if (!value(text) || !ParseInt(text, options.frames) || options.frames < 0) {
        return Ends(UsageError("--frames needs a number of ticks, 0 or more"));
      }
    } else if (arg == "--size") {
      sizeGiven = true;
      if (!value(text) || !ParseSize(text, options.width, options.height)) {
        return Ends(
            UsageError("--size needs WIDTHxHEIGHT, each from 1 to " + std::to_string(kMaxSide)));
      }
    } else if (arg == "--desktop") {
      if (!value(options.desktop)) return Ends(UsageError("--desktop needs a PNG file"));
    } else {
      return Ends(UsageError("unknown option " + std::string(arg)));
    }
  }
  for (; i < argc; ++i) {
    if (!options.commandLine.empty()) options.commandLine += ' ';
    options.commandLine += argv[i];
  }
  if (options.record.empty() && (framesGiven || sizeGiven || !options.desktop.empty())) {
    return Ends(UsageError("--frames, --size and --desktop go with --record"));
  }
  return ParsedOptions{std::move(options), std::nullopt};
}

}  // namespace platform::app
