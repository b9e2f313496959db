#include "pictures.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/png.h"

namespace pictures {

void Take(const platform::display::HeadlessDisplay& display) {
  const char* dir = getenv("QUARBEL_PICTURES");
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  if (dir == nullptr || *dir == '\0' || test == nullptr) return;
  static std::string lastTest;
  static int step = 0;
  std::string name = std::string(test->test_suite_name()) + "." + test->name();
  std::replace(name.begin(), name.end(), '/', '_');
  if (name != lastTest) {
    lastTest = name;
    step = 0;
  }
  char number[16];
  std::snprintf(number, sizeof(number), "-%03d.png", step++);
  const std::string path = std::string(dir) + "/" + name + number;
  // A test that runs as another user or with a full disk may not write it; the comparison then
  // names the picture as missing.
  if (!platform::app::WritePng(path, display.Width(), display.Height(), display.Shown().data())) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
  }
}

}  // namespace pictures
