// The saver keeps globals that start at 0 only in a new process, so a test that runs the saver
// runs the rest of itself in a child process: the child runs the program and the test's checks
// and reports their failures back; the parent waits for it and takes them as the test's own.
#pragma once

#include <gtest/gtest.h>

namespace child_process {

// True in the child, which goes on with the test, and in a process that a test started for
// itself, which ends with the test anyway. In the parent, once the child has ended:
// false, its failures reported, and the parent's own results for the rest of the test ignored.
bool ContinueTestInChild();

// Called at the end of every test: the child reports and ends; the parent counts its own
// results again.
void EndTest(const testing::TestInfo& test);

}  // namespace child_process
