// How a process ended, in words that a test compares and prints: the one way the tests tell an
// exit status from a signal.
#pragma once

#include <optional>
#include <string>

namespace test_support {

// "exit status N", "signal N" (" with a core dump"), or "still running" for a wait that gave up
// (nullopt); `status` as waitpid gives it.
std::string Outcome(std::optional<int> status);

}  // namespace test_support
