#include "child_process.h"

#include <gtest/gtest-spi.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include "process_outcome.h"

namespace child_process {
namespace {

// The process of the test binary itself; any other is one that a test started and that ends
// with the test.
const pid_t g_testProcess = getpid();
// In the child: where the results go, and how many of them the parent already has.
int g_report = -1;
int g_partsBefore = 0;
// In the parent: what takes its results for the rest of the test.
std::unique_ptr<testing::ScopedFakeTestPartResultReporter> g_ignore;
testing::TestPartResultArray g_ignored;

void WriteAll(int fd, const std::string& text) {
  for (size_t done = 0; done < text.size();) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(fd, buffer, sizeof(buffer))) > 0;) text.append(buffer, n);
  return text;
}

// One failure a record: the file, the line and the message, each ended by a NUL.
std::string Records(const testing::TestResult& result, int from) {
  std::string records;
  for (int i = from; i < result.total_part_count(); ++i) {
    const testing::TestPartResult& part = result.GetTestPartResult(i);
    if (!part.failed()) continue;
    records.append(part.file_name() ? part.file_name() : "").push_back('\0');
    records.append(std::to_string(part.line_number())).push_back('\0');
    records.append(part.message()).push_back('\0');
  }
  return records;
}

void ReportRecords(const std::string& records) {
  std::istringstream in(records);
  std::string file, line, message;
  while (std::getline(in, file, '\0') && std::getline(in, line, '\0') &&
         std::getline(in, message, '\0')) {
    ADD_FAILURE_AT(file.c_str(), std::stoi(line)) << "in the child process: " << message;
  }
}

}  // namespace

bool ContinueTestInChild() {
  if (getpid() != g_testProcess) return true;
  int fds[2];
  if (pipe(fds) != 0) {
    ADD_FAILURE() << "cannot make a pipe";
    return true;
  }
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) {
    ADD_FAILURE() << "cannot start a child process";
    return true;
  }
  if (child == 0) {
    close(fds[0]);
    g_report = fds[1];
    g_partsBefore =
        testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
    return true;
  }
  close(fds[1]);
  const std::string records = ReadAll(fds[0]);
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ReportRecords(records);
  if (const std::string outcome = test_support::Outcome(status); outcome != "exit status 0") {
    ADD_FAILURE() << "the child process ended abnormally: " << outcome;
  }
  g_ignore = std::make_unique<testing::ScopedFakeTestPartResultReporter>(
      testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &g_ignored);
  return false;
}

void EndTest(const testing::TestInfo& test) {
  if (g_report >= 0) {
    WriteAll(g_report, Records(*test.result(), g_partsBefore));
    std::fflush(nullptr);
    _exit(0);
  }
  g_ignore.reset();
}

}  // namespace child_process
