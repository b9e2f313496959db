// Names of parameterised test cases, as ctest and --gtest_filter show them: a text case itself, a
// case's own `name` when it has one, else what PrintTo prints of it, with each run of characters
// that a test name cannot hold made one '_'.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>
#include <type_traits>

namespace case_name {

inline std::string Identifier(const std::string& text) {
  std::string name;
  for (unsigned char c : text) {
    if (std::isalnum(c)) {
      name.push_back(static_cast<char>(c));
    } else if (!name.empty() && name.back() != '_') {
      name.push_back('_');
    }
  }
  if (!name.empty() && name.back() == '_') name.pop_back();
  return name.empty() ? "Empty" : name;
}

struct CaseName {
  template <class Case>
  std::string operator()(const testing::TestParamInfo<Case>& info) const {
    if constexpr (std::is_convertible_v<Case, std::string_view>) {
      return Identifier(std::string(info.param));
    } else if constexpr (requires { info.param.name; }) {
      return Identifier(info.param.name);
    } else {
      return Identifier(testing::PrintToString(info.param));
    }
  }
};

}  // namespace case_name
