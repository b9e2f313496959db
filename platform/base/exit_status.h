// Exit statuses of the program's own, beside the saver's 0 and 1.
#pragma once

namespace platform {

constexpr int kStatusUsage = 2;         // bad platform options
constexpr int kStatusNoDisplay = 3;     // no display could be opened
constexpr int kStatusDisplayLost = 4;   // the display went away while the program ran
constexpr int kStatusCouldNotLock = 5;  // a saver could not lock input, or not read its settings
constexpr int kStatusNoInput = 6;       // the program waited for input on a display that has none

// Never the program's exit status: a run that the display's host has asked to start over, which
// the start-up code then begins again.
constexpr int kStatusStartOver = -1;
// Never the program's exit status either: the monitors changed while the saver ran, and the
// start-up code starts it again on the new ones (a saver in a child process ends with it).
constexpr int kStatusMonitorsChanged = 7;

}  // namespace platform
