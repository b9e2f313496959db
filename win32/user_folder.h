// The user's own folder of Quarbel, %APPDATA%\Quarbel, which takes the place of the Windows
// directory for the files that the saver names without a path.
#pragma once

#include <string>

namespace win16 {

// The folder; empty when %APPDATA% is not set.
std::string UserFolder();

// The file that a profile file's name stands for: a bare name lies in the user's folder (empty
// when there is none), any other is a path and stays as it is.
std::string ProfilePath(const std::string& name);

// Makes the user's folder unless it is there; false when it cannot be made.
bool MakeUserFolder();

}  // namespace win16
