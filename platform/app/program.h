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

// The program's scramble of a password, in place, as it stores it.
using ScrambleProc = void (*)(char* text);

// `quarbel [platform options] [command line of the saver]`. The guardian of a protected saver
// checks a password typed into its own prompt with `scramble`, comparing the result with the
// stored form without regard to case, as the program does; without it, it has no prompt.
int Main(int argc, char** argv, WinMainProc winMain, ScrambleProc scramble = nullptr);

}  // namespace platform::app
