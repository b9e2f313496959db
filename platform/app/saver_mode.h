// What the start-up code knows of a run before WinMain: whether the command line starts the
// saver, and whether the saver will ask for the password before it ends.
#pragma once

#include <string>

namespace platform::app {

// "/s", "-s" or "s" in any letter case, as the saver's WinMain compares it.
bool SaverCommandLine(const std::string& commandLine);

// The profile file of the saver's settings, in the Windows directory, as the saver's string
// table names it (IDS_INIFILE: "control.ini").
std::string SettingsFile();

// The protection flag that the saver reads when it is asked to close, found where the saver
// finds it: the section and the key that its string table names (IDS_APPNAME and
// IDS_ISPASSWORD: "PWProtected" in "ScreenSaver.Quarbel") in SettingsFile(). Non-zero means on,
// and so does a file that is there but cannot be read: a flag that cannot be read never counts
// as off.
bool PasswordProtected();

// The stored (scrambled) password, where the saver's password dialog finds it: the key
// IDS_PASSWORD in the section IDS_SCREENSAVER of SettingsFile(); empty when there is none.
std::string StoredPassword();

}  // namespace platform::app
