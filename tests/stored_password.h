// A password as the saver stores it, for the tests that write or expect a stored password.
#pragma once

#include <string>
#include <string_view>

namespace test_support {

// The stored form of a typed password (Windows ANSI): cut to the characters that the password
// fields take, then upper-cased and scrambled by the saver's own ConvertString.
std::string StoredForm(std::string_view typed);

}  // namespace test_support
