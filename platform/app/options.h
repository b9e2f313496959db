// The program's own options, before the saver's command line:
// `quarbel [platform options] [command line of the saver]`.
#pragma once

#include <optional>
#include <string>

namespace platform::app {

struct Options {
  std::string record;  // empty: run on the X display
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

ParsedOptions ParseOptions(int argc, char** argv);

// Reports a bad option on standard error with the usage; returns the status for it.
int UsageError(const std::string& message);

}  // namespace platform::app
