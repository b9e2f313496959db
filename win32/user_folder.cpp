/*
 * The folder's path is worked out from the environment afresh on each call, with an empty string
 * as the sign of failure.
 */
#include "user_folder.h"

#include <windows.h>

namespace win16 {

std::string UserFolder() {
  char buffer[MAX_PATH];
  const DWORD length = GetEnvironmentVariableA("APPDATA", buffer, sizeof(buffer));
  // A buffer too small yields the size needed, terminator included, so 260 or more means no usable
  // text.
  if (length == 0 || length >= sizeof(buffer)) return {};
  std::string folder(buffer, length);
  if (folder.back() != '\\' && folder.back() != '/') folder += '\\';
  return folder + "Quarbel";
}

std::string ProfilePath(const std::string& name) {
  if (name.find_first_of("\\/:") != std::string::npos) return name;
  const std::string folder = UserFolder();
  return folder.empty() ? std::string() : folder + '\\' + name;
}

bool MakeUserFolder() {
  const std::string folder = UserFolder();
  if (folder.empty()) return false;
  // Creation also fails when the folder exists, so the attributes decide; a plain file of that
  // name gives false.
  if (CreateDirectoryA(folder.c_str(), nullptr)) return true;
  const DWORD attributes = GetFileAttributesA(folder.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace win16
