// Reads of a profile file that fail: without a snapshot they give the defaults, and the failure is
// told apart from an absent file; while a snapshot of the file is held, they answer what the file
// said when it was last read, so that a failed read never passes for "protection off".
#include "kernel/profile_read.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "kernel/profile_storage.h"
#include "kernel_test_support.h"
#include "temp_dir.h"
#include "windows.h"

namespace {

using kernel_test::ScopedEnv;
using kernel_test::WriteBytes;
using platform::kernel::ProfileSnapshot;
using platform::kernel::ReadProfileInt;
using test_support::TempDir;

constexpr const char* kIni = "control.ini";
constexpr const char* kSaver = "ScreenSaver.Quarbel";
constexpr const char* kFlag = "PWProtected";
const std::string kProtected =
    "[ScreenSaver.Quarbel]\r\nPWProtected=1\r\n[ScreenSaver]\r\nPassword=Q*?Wo2\r\n";

// What the saver's reads give: the flag with default 0, the stored password with default "", and
// whether the flag could be read at all.
std::string Reads() {
  char password[21] = "#";
  GetPrivateProfileString("ScreenSaver", "Password", "", password, sizeof password, kIni);
  const std::optional<std::uint16_t> flag = ReadProfileInt(kIni, kSaver, kFlag, 0);
  return "flag " + std::to_string(GetPrivateProfileInt(kSaver, kFlag, 0, kIni)) + ", password \"" +
         password + "\", read " + (flag ? std::to_string(*flag) : "failed");
}

// Runs `fault`, then `read`, in a child process, so that a descriptor limit or a change of user
// stays there; what `read` gave. The child has the snapshots that this process holds.
std::string InChild(const std::function<void()>& fault, const std::function<std::string()>& read) {
  int fds[2];
  if (pipe(fds) != 0) return "no pipe";
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) return "no child";
  if (child == 0) {
    close(fds[0]);
    fault();
    const std::string result = read();
    _exit(write(fds[1], result.data(), result.size()) == static_cast<ssize_t>(result.size()) ? 0
                                                                                             : 1);
  }
  close(fds[1]);
  std::string result;
  char buffer[256];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) result.append(buffer, n);
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) result += " (the child failed)";
  return result;
}

// No descriptor can be opened: the soft limit is the lowest free one.
void NoDescriptorLeft() {
  const int lowest = dup(0);
  close(lowest);
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  limit.rlim_cur = static_cast<rlim_t>(lowest);
  setrlimit(RLIMIT_NOFILE, &limit);
}

struct FaultCase {
  const char* name;
  std::function<void(const std::string& ini)> fault;  // runs in the child
  const char* error;                                  // why a snapshot cannot be taken
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

std::vector<FaultCase> FaultCases() {
  return {
      {"NoDescriptorLeft", [](const std::string&) { NoDescriptorLeft(); },
       "control.ini: Too many open files"},
      {"NoReadPermission",
       [](const std::string& ini) {
         chmod(ini.c_str(), 0);
         if (kernel_test::RunningAsRoot()) {  // root reads anyway: be someone else
           constexpr uid_t kNobody = 65534;
           if (setgroups(0, nullptr) != 0 || setresgid(kNobody, kNobody, kNobody) != 0 ||
               setresuid(kNobody, kNobody, kNobody) != 0) {
             _exit(2);
           }
         }
       },
       "control.ini: Permission denied"},
      {"DirectoryInItsPlace",
       [](const std::string& ini) {
         unlink(ini.c_str());
         mkdir(ini.c_str(), 0700);
       },
       "control.ini: not a regular file"},
      {"TooLarge",
       [](const std::string& ini) {
         if (truncate(ini.c_str(), platform::kernel::kMaxProfileFileSize + 1) != 0) _exit(3);
       },
       "control.ini: larger than 256 MB"},
  };
}

class FailedRead : public ::testing::TestWithParam<FaultCase> {
 protected:
  FailedRead() : windir_("QUARBEL_WINDIR", dir_.path().c_str()) { WriteBytes(Ini(), kProtected); }
  std::string Ini() const { return dir_ / kIni; }
  std::function<void()> Fault() const {
    return [fault = GetParam().fault, ini = Ini()] { fault(ini); };
  }

  TempDir dir_;
  ScopedEnv windir_;
};

TEST_P(FailedRead, GivesTheDefaultsAndIsToldApartWithoutASnapshot) {
  EXPECT_EQ(InChild(Fault(), Reads), "flag 0, password \"\", read failed");
  EXPECT_EQ(InChild(Fault(),
                    [] {
                      std::string error;
                      const bool taken = ProfileSnapshot::Take(kIni, error) != nullptr;
                      return taken ? std::string("taken") : error;
                    }),
            GetParam().error);
}

TEST_P(FailedRead, AnswersFromAHeldSnapshot) {
  {
    std::string error;
    const std::unique_ptr<ProfileSnapshot> snapshot = ProfileSnapshot::Take(kIni, error);
    ASSERT_TRUE(snapshot) << error;
    EXPECT_EQ(InChild(Fault(), Reads), "flag 1, password \"Q*?Wo2\", read 1");
  }
  EXPECT_EQ(InChild(Fault(), Reads), "flag 0, password \"\", read failed")
      << "a snapshot let go of answers no more";
}

INSTANTIATE_TEST_SUITE_P(Faults, FailedRead, ::testing::ValuesIn(FaultCases()),
                         [](const auto& info) { return std::string(info.param.name); });

class ProfileSnapshotTest : public ::testing::Test {
 protected:
  ProfileSnapshotTest() : windir_("QUARBEL_WINDIR", dir_.path().c_str()) {}
  std::string Ini() const { return dir_ / kIni; }

  TempDir dir_;
  ScopedEnv windir_;
};

// The snapshot is the file as it was last read: a read renews it, an absent file empties it.
TEST_F(ProfileSnapshotTest, IsTheFileAsItWasLastRead) {
  WriteBytes(Ini(), kProtected);
  std::string error;
  const std::unique_ptr<ProfileSnapshot> snapshot = ProfileSnapshot::Take(kIni, error);
  ASSERT_TRUE(snapshot) << error;
  ASSERT_EQ(WritePrivateProfileString(kSaver, kFlag, "0", kIni), TRUE);
  EXPECT_EQ(InChild(NoDescriptorLeft, Reads), "flag 1, password \"Q*?Wo2\", read 1")
      << "not read since it was taken";
  EXPECT_EQ(Reads(), "flag 0, password \"Q*?Wo2\", read 0");
  EXPECT_EQ(InChild(NoDescriptorLeft, Reads), "flag 0, password \"Q*?Wo2\", read 0");

  unlink(Ini().c_str());
  EXPECT_EQ(Reads(), "flag 0, password \"\", read 0");
  mkdir(Ini().c_str(), 0700);
  EXPECT_EQ(Reads(), "flag 0, password \"\", read 0") << "answered by the emptied snapshot";
}

TEST_F(ProfileSnapshotTest, OfAnAbsentFileIsEmpty) {
  std::string error;
  const std::unique_ptr<ProfileSnapshot> snapshot = ProfileSnapshot::Take(kIni, error);
  ASSERT_TRUE(snapshot) << error;
  mkdir(Ini().c_str(), 0700);
  EXPECT_EQ(Reads(), "flag 0, password \"\", read 0");
}

// A snapshot answers for the file that it was taken of, not for one of the same name elsewhere.
TEST_F(ProfileSnapshotTest, AnswersForItsOwnFileOnly) {
  WriteBytes(Ini(), kProtected);
  std::string error;
  const std::unique_ptr<ProfileSnapshot> snapshot = ProfileSnapshot::Take(kIni, error);
  ASSERT_TRUE(snapshot) << error;
  const TempDir other;
  mkdir((other / kIni).c_str(), 0700);
  const ScopedEnv windir("QUARBEL_WINDIR", other.path().c_str());
  EXPECT_EQ(Reads(), "flag 0, password \"\", read failed");
  const std::string path = dir_ / kIni;
  EXPECT_EQ(InChild(NoDescriptorLeft,
                    [&path] {
                      return std::to_string(GetPrivateProfileInt(kSaver, kFlag, 0, path.c_str()));
                    }),
            "1")
      << "its own file, named by its path, is answered for";
}

}  // namespace
