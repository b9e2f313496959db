// The start-up code: from the process's arguments to WinMain and back to an exit status.
#pragma once

#include <memory>
#include <string>

#include "app/session.h"
#include "display/display.h"

namespace platform::app {

// Runs the program on the given display with the given command line, as the start-up code
// does once it has parsed its options; returns the exit status.
int RunProgram(std::unique_ptr<display::Display> display, const std::string& commandLine,
               WinMainProc winMain, Instances instances = Instances::One,
               const BeforeSaver& beforeSaver = {});

// `quarbel [platform options] [command line of the saver]`.
int Main(int argc, char** argv, WinMainProc winMain);

}  // namespace platform::app
