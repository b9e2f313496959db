// What the start-up code knows of a run before WinMain: whether the command line starts the
// saver, and whether the saver will ask for the password before it ends.
#pragma once

#include <string>

namespace platform::app {

// "/s", "-s" or "s" in any letter case, as the saver's WinMain compares it.
bool SaverCommandLine(const std::string& commandLine);

// The protection flag that the saver reads when it is asked to close, found where the saver
// finds it: the section, the key and the profile file that its string table names (IDS_APPNAME,
// IDS_ISPASSWORD and IDS_INIFILE: "PWProtected" in "ScreenSaver.Quarbel" of "control.ini").
// Non-zero means on.
bool PasswordProtected();

}  // namespace platform::app
