// Every test runs in a session of its own, so that nothing one test leaves of the platform
// reaches the next; a test that runs a program gets that program's own session within it. A test
// that runs the saver goes on in a child process from there.
#include <gtest/gtest.h>

#include <optional>

#include "app/session.h"
#include "child_process.h"

namespace {

class SessionPerTest : public testing::EmptyTestEventListener {
 public:
  void OnTestStart(const testing::TestInfo&) override { session_.emplace(); }
  void OnTestEnd(const testing::TestInfo& test) override {
    child_process::EndTest(test);
    session_.reset();
  }

 private:
  std::optional<platform::app::Session> session_;
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new SessionPerTest);
  return RUN_ALL_TESTS();
}
