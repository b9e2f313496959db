/*
 * Scrambles in a zeroed buffer, whose extra byte keeps a cut password terminated.
 */
#include "stored_password.h"

#include "password.h"

namespace test_support {

std::string StoredForm(std::string_view typed) {
  char buffer[MAX_PASSWORD + 1] = {};
  typed.copy(buffer, MAX_PASSWORD);
  ConvertString(buffer);
  return buffer;
}

}  // namespace test_support
