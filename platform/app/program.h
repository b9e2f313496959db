// The start-up code: from the process's arguments to WinMain and back to an exit status.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "display/display.h"
#include "windows.h"

namespace platform::app {

using WinMainProc = int (*)(HINSTANCE, HINSTANCE, LPSTR, int);

// Whether the program sees another instance that runs with the same Windows directory (One),
// or runs beside any number of its kind and sees none (Many).
enum class Instances { One, Many };

// What a saver does with the display before anything of it shows, when it is the only saver of
// its Windows directory; false ends the program with kStatusCouldNotLock.
using BeforeSaver = std::function<bool(display::Display&)>;

// Runs the program on the given display with the given command line, as the start-up code
// does once it has parsed its options; returns the exit status.
int RunProgram(std::unique_ptr<display::Display> display, const std::string& commandLine,
               WinMainProc winMain, Instances instances = Instances::One,
               const BeforeSaver& beforeSaver = {});

// `quarbel [platform options] [command line of the saver]`.
int Main(int argc, char** argv, WinMainProc winMain);

}  // namespace platform::app
