// The one temporary folder of the tests: made fresh under the system's temporary folder and
// removed with everything in it when dropped, also where a test took permissions away.
#pragma once

#include <filesystem>

namespace test_support {

class TempDir {
 public:
  // Throws std::runtime_error when no folder can be made; a test cannot go on without it.
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace test_support
