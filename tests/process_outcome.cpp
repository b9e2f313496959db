/*
 * Turns a waitpid status into words, trying exit before signal and falling back to the raw number
 * for a status that is neither.
 */
#include "process_outcome.h"

#include <sys/wait.h>

namespace test_support {

std::string Outcome(std::optional<int> status) {
  if (!status) return "still running";
  if (WIFEXITED(*status)) return "exit status " + std::to_string(WEXITSTATUS(*status));
  if (WIFSIGNALED(*status)) {
    return "signal " + std::to_string(WTERMSIG(*status)) +
           (WCOREDUMP(*status) ? " with a core dump" : "");
  }
  return "wait status " + std::to_string(*status);
}

}  // namespace test_support
