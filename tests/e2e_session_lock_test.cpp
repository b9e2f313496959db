// The built program's lock through the compositor's session lock (ext_session_lock_v1), against
// a stand-in compositor of the test's own: the saver locks before it shows anything, draws the
// walk only on lock surfaces, one on every output, unlocks only after the password, leaves the
// session locked when it is killed (and the saver started again takes the lock over), and ends
// with a status of its own when the compositor refuses the lock or goes away.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <fstream>
#include <memory>

#include "base/exit_status.h"
#include "process_outcome.h"
#include "session_lock_server.h"
#include "stored_password.h"
#include "temp_dir.h"
#include "walk_on_screen.h"
#include "x11_test_support.h"

namespace {

using sessionlocktest::LockPolicy;
using sessionlocktest::LockRecord;
using sessionlocktest::LockSurfaceRecord;
using sessionlocktest::OutputSpec;
using sessionlocktest::Record;
using sessionlocktest::SessionLockServer;
using test_support::Outcome;
using x11test::ChildProcess;
using x11test::PollUntil;
using x11test::ReadFile;
using x11test::Screenshot;

constexpr int kWidth = 640;
constexpr int kHeight = 480;
// A second output right of the first, smaller, whose picture is one colour.
const std::vector<OutputSpec> kOutputs = {{0, 0, kWidth, kHeight}, {kWidth, 0, 320, 240}};
constexpr std::uint32_t kSecondOutput = 0x336699;

std::uint32_t Picture(int output, int x, int y) {
  return output == 0 ? walktest::Desktop(x, y) : kSecondOutput;
}

// The lock surface of `lock` on `output`, if it has one.
const LockSurfaceRecord* SurfaceOf(const Record& record, int lock, int output) {
  for (const LockSurfaceRecord& surface : record.lockSurfaces) {
    if (surface.lock == lock && surface.output == output) return &surface;
  }
  return nullptr;
}

// A dialog's active caption: a row of 150 dark blue pixels or more.
bool CaptionShown(const Screenshot& shot) {
  for (int y = 0; y < shot.height; ++y) {
    int run = 0;
    for (int x = 0; x < shot.width; ++x) {
      run = shot.At(x, y) == 0x000080 ? run + 1 : 0;
      if (run >= 150) return true;
    }
  }
  return false;
}

class SessionLockStandIn : public ::testing::Test {
 protected:
  void Serve(LockPolicy policy = LockPolicy::TakeOverAbandoned) {
    server_ = std::make_unique<SessionLockServer>(kOutputs, policy, Picture);
  }

  void Protect() { Protect(windir_); }
  static void Protect(const std::filesystem::path& windir) {
    std::filesystem::create_directories(windir);
    std::ofstream(windir / "control.ini")
        << "[ScreenSaver.Quarbel]\nPWProtected=1\n"
        << "[ScreenSaver]\nPassword=" << test_support::StoredForm("Geheim") << "\n";
  }

  // The saver with its Windows directory, what it writes in `output`.
  std::unique_ptr<ChildProcess> Start(const std::filesystem::path& windir,
                                      const std::string& output) {
    std::vector<std::string> environment = server_->ClientEnvironment();
    environment.push_back("QUARBEL_WINDIR=" + windir.string());
    return std::make_unique<ChildProcess>(std::vector<std::string>{QUARBEL_BINARY, "/s"},
                                          environment, output_ / output);
  }
  std::unique_ptr<ChildProcess> Start() { return Start(windir_, "quarbel.txt"); }
  std::string Output(const std::string& output = "quarbel.txt") const {
    return ReadFile(output_ / output);
  }

  // Waits until `done` holds for what the stand-in has recorded; the record then.
  std::optional<Record> Until(const std::function<bool(const Record&)>& done) {
    Record record;
    if (!PollUntil([&] {
          record = server_->Snapshot();
          return done(record);
        })) {
      return std::nullopt;
    }
    return record;
  }

  // Waits until the lock `lock` has shown the saver's picture by 60 columns or more on the first
  // output; what its surfaces showed then.
  std::optional<Record> WalkShown(int lock) {
    return Until([&](const Record& record) {
      const LockSurfaceRecord* first = SurfaceOf(record, lock, 0);
      if (first == nullptr || first->commits == 0) return false;
      const std::optional<int> edge = walktest::PictureEdge(first->last);
      return edge && *edge > 0 && *edge <= kWidth - 60;
    });
  }

  // Waits until the password dialog is on the first output of `lock`, or gone.
  bool DialogShown(int lock, bool shown = true) {
    return Until([&](const Record& record) {
             const LockSurfaceRecord* first = SurfaceOf(record, lock, 0);
             return first != nullptr && first->commits > 0 && CaptionShown(first->last) == shown;
           })
        .has_value();
  }

  // A wrong password, which keeps the session locked, then the right one.
  void Unlock(int lock, ChildProcess& saver) {
    server_->Type("x");
    ASSERT_TRUE(DialogShown(lock)) << "no password dialog: " << Output();
    // The second Return closes the box that says the password is wrong.
    server_->Type("falsch");
    server_->Key("Return");
    server_->Key("Return");
    ASSERT_TRUE(DialogShown(lock, false));
    EXPECT_TRUE(saver.Running()) << "a wrong password ended the saver";
    EXPECT_TRUE(server_->Snapshot().sessionLocked) << "a wrong password unlocked the session";
    server_->Type("x");
    ASSERT_TRUE(DialogShown(lock)) << "the next key does not ask again";
    server_->Type("Geheim");
    server_->Key("Return");
  }

  test_support::TempDir output_;
  std::filesystem::path windir_ = output_ / "windows";
  std::unique_ptr<SessionLockServer> server_;
};

// Locked before anything shows, the walk on the first output's lock surface and black on the
// other's; the password, and only the right one, unlocks before the program ends.
TEST_F(SessionLockStandIn, AProtectedSaverLocksTheSessionAndUnlocksAfterThePassword) {
  Serve();
  Protect();
  auto saver = Start();
  const std::optional<Record> shown = WalkShown(0);
  ASSERT_TRUE(shown) << "no walk on a lock surface: " << Output();
  ASSERT_EQ(shown->locks.size(), 1u);
  EXPECT_TRUE(shown->locks[0].locked);
  EXPECT_TRUE(shown->sessionLocked);
  std::vector<int> outputs = shown->locks[0].surfaceOutputs;
  std::sort(outputs.begin(), outputs.end());
  EXPECT_EQ(outputs, (std::vector<int>{0, 1})) << "not a lock surface on every output";
  EXPECT_EQ(shown->commitsUnlocked, 0) << "buffers were committed before the session was locked";
  const Screenshot& first = SurfaceOf(*shown, 0, 0)->last;
  EXPECT_EQ(walktest::WalkProblems(first, *walktest::PictureEdge(first)), "");
  const LockSurfaceRecord* second = SurfaceOf(*shown, 0, 1);
  ASSERT_TRUE(second != nullptr && second->commits > 0) << "nothing on the second output";
  EXPECT_EQ(second->last.width, 320);
  EXPECT_EQ(walktest::NonBlack(second->last, 0, 0, 320, 240), 0)
      << "the second output is not black";

  Unlock(0, *saver);
  EXPECT_EQ(Outcome(saver->Wait()), "exit status 0") << Output();
  const Record end = server_->Snapshot();
  EXPECT_TRUE(end.locks[0].unlocked) << "the program ended without unlock_and_destroy";
  EXPECT_FALSE(end.sessionLocked);
  EXPECT_EQ(end.errors, std::vector<std::string>{});
}

// Killed, the saver leaves the session locked: the compositor keeps it so, and the guardian
// starts the saver again, which takes the lock over and is unlocked by the password.
TEST_F(SessionLockStandIn, AKilledSaverLeavesTheSessionLockedAndTheNextOneTakesItOver) {
  Serve();
  Protect();
  auto guardian = Start();
  ASSERT_TRUE(WalkShown(0)) << Output();
  const std::vector<int> savers = x11test::ChildrenOf(guardian->pid());
  ASSERT_EQ(savers.size(), 1u) << "no guardian";
  ASSERT_EQ(kill(savers[0], SIGKILL), 0);
  const std::optional<Record> again = WalkShown(1);
  ASSERT_TRUE(again) << "the saver started again did not lock: " << Output();
  EXPECT_TRUE(again->locks[0].diedWith);
  EXPECT_FALSE(again->locks[0].unlocked) << "the killed saver unlocked the session";
  EXPECT_TRUE(again->locks[1].locked);
  EXPECT_NE(again->locks[1].client, again->locks[0].client) << "not a saver of its own";
  EXPECT_EQ(again->commitsUnlocked, 0);

  Unlock(1, *guardian);
  EXPECT_EQ(Outcome(guardian->Wait()), "exit status 0") << Output();
  const Record end = server_->Snapshot();
  EXPECT_TRUE(end.locks[1].unlocked);
  EXPECT_FALSE(end.sessionLocked);
  EXPECT_EQ(end.errors, std::vector<std::string>{});
}

// A compositor that ends the lock itself (the session unlocked in a way of its own) ends the
// saver as the password does: unlocked and with status 0, and the guardian does not start a
// saver that would lock again.
TEST_F(SessionLockStandIn, ALockThatTheCompositorEndsEndsTheSaver) {
  Serve();
  Protect();
  auto guardian = Start();
  ASSERT_TRUE(WalkShown(0)) << Output();
  server_->EndLock();
  EXPECT_EQ(Outcome(guardian->Wait()), "exit status 0") << Output();
  const Record end = server_->Snapshot();
  ASSERT_EQ(end.locks.size(), 1u) << "the session was locked again";
  EXPECT_TRUE(end.locks[0].unlocked) << "the ended lock was not destroyed with unlock_and_destroy";
  EXPECT_FALSE(end.sessionLocked);
  EXPECT_EQ(end.errors, std::vector<std::string>{});
}

// An output that comes while the session is locked gets a lock surface of its own, black; one
// that goes has its lock surface destroyed, and the session stays locked.
TEST_F(SessionLockStandIn, OutputsThatComeAndGoWhileLockedAreFollowed) {
  Serve();
  Protect();
  auto saver = Start();
  ASSERT_TRUE(WalkShown(0)) << Output();
  server_->AddOutput({kWidth + 320, 0, 200, 150});
  const std::optional<Record> added = Until([](const Record& record) {
    const LockSurfaceRecord* surface = SurfaceOf(record, 0, 2);
    return surface != nullptr && surface->commits > 0;
  });
  ASSERT_TRUE(added) << "no lock surface on the new output: " << Output();
  const Screenshot& shown = SurfaceOf(*added, 0, 2)->last;
  EXPECT_EQ(shown.width, 200);
  EXPECT_EQ(walktest::NonBlack(shown, 0, 0, shown.width, shown.height), 0);
  EXPECT_EQ(added->commitsUnlocked, 0);

  server_->RemoveOutput(1);
  const std::optional<Record> removed =
      Until([](const Record& record) { return SurfaceOf(record, 0, 1)->destroyed; });
  ASSERT_TRUE(removed) << "the lock surface of the output that went is still there";
  EXPECT_FALSE(SurfaceOf(*removed, 0, 0)->destroyed);
  EXPECT_TRUE(removed->sessionLocked);
  EXPECT_TRUE(saver->Running()) << Output();
  EXPECT_EQ(removed->errors, std::vector<std::string>{});
}

// A lock that the compositor refuses, of its own policy or because another saver holds it,
// ends the saver with status 5 before it has shown anything; the other saver keeps its lock.
struct Refusal {
  const char* name;
  LockPolicy policy;
  bool anotherHolds;
};

void PrintTo(const Refusal& c, std::ostream* out) { *out << c.name; }

class LockRefused : public SessionLockStandIn, public ::testing::WithParamInterface<Refusal> {};

TEST_P(LockRefused, EndsTheSaverWithStatus5BeforeAnythingShows) {
  const Refusal& c = GetParam();
  Serve(c.policy);
  std::unique_ptr<ChildProcess> holder;
  if (c.anotherHolds) {
    Protect();
    holder = Start();
    ASSERT_TRUE(WalkShown(0)) << Output();
  }
  const std::filesystem::path other = output_ / "other";
  Protect(other);
  auto saver = Start(other, "refused.txt");
  EXPECT_EQ(Outcome(saver->Wait()), "exit status " + std::to_string(platform::kStatusCouldNotLock));
  EXPECT_NE(Output("refused.txt").find("could not lock"), std::string::npos)
      << Output("refused.txt");
  const Record end = server_->Snapshot();
  ASSERT_EQ(end.locks.size(), c.anotherHolds ? 2u : 1u);
  const int refused = static_cast<int>(end.locks.size()) - 1;
  EXPECT_TRUE(end.locks[refused].finished);
  EXPECT_TRUE(end.locks[refused].destroyed) << "the refused lock was not destroyed";
  EXPECT_TRUE(std::none_of(end.lockSurfaces.begin(), end.lockSurfaces.end(),
                           [&](const LockSurfaceRecord& s) { return s.lock == refused; }));
  EXPECT_EQ(end.commitsUnlocked, 0) << "something was shown";
  EXPECT_EQ(end.errors, std::vector<std::string>{});
  if (c.anotherHolds) {
    EXPECT_TRUE(holder->Running()) << Output();
    EXPECT_TRUE(end.sessionLocked);
    EXPECT_FALSE(end.locks[0].unlocked);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LockRefused,
    ::testing::Values(Refusal{"TheCompositorRefusesEveryLock", LockPolicy::Refuse, false},
                      Refusal{"AnotherSaverHoldsTheLock", LockPolicy::TakeOverAbandoned, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A compositor that dies, whenever it does, ends the program with status 3 or 4 and one line
// that says so, never a hang: also the guardian, which has a connection of its own.
enum class Moment { BeforeTheLock, WhileTheWalkShows, WhileThePasswordIsAsked };

struct Dying {
  const char* name;
  Moment moment;
};

void PrintTo(const Dying& c, std::ostream* out) { *out << c.name; }

class CompositorDies : public SessionLockStandIn, public ::testing::WithParamInterface<Dying> {};

TEST_P(CompositorDies, EndsTheProgramWithOneMessage) {
  const Dying& c = GetParam();
  Serve(c.moment == Moment::BeforeTheLock ? LockPolicy::NeverAnswer
                                          : LockPolicy::TakeOverAbandoned);
  Protect();
  auto saver = Start();
  if (c.moment == Moment::BeforeTheLock) {
    ASSERT_TRUE(Until([](const Record& record) { return !record.locks.empty(); })) << Output();
  } else {
    ASSERT_TRUE(WalkShown(0)) << Output();
  }
  if (c.moment == Moment::WhileThePasswordIsAsked) {
    server_->Type("x");
    ASSERT_TRUE(DialogShown(0)) << Output();
  }
  server_->Kill();
  const std::string outcome = Outcome(saver->Wait());
  EXPECT_TRUE(outcome == "exit status " + std::to_string(platform::kStatusNoDisplay) ||
              outcome == "exit status " + std::to_string(platform::kStatusDisplayLost))
      << outcome;
  const std::string out = Output();
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
  EXPECT_NE(out.find("the Wayland compositor"), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(Moments, CompositorDies,
                         ::testing::Values(Dying{"BeforeTheLock", Moment::BeforeTheLock},
                                           Dying{"WhileTheWalkShows", Moment::WhileTheWalkShows},
                                           Dying{"WhileThePasswordIsAsked",
                                                 Moment::WhileThePasswordIsAsked}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
