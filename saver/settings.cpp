/* The saver's settings in the Control Panel's profile file, and the texts of its messages. */
#include "qombix.h"
#include "skeleton.h"
#include "trakko.h"

char szIsPassword[22];
char szIniFile[13];
char szScreenSaver[22];
char szPassword[16];
char szDifferentPW[255];
char szChangePW[30];
char szBadOldPW[255];
char szNoHelpMemory[255];
char szHelpFile[13];
char szWriteFailed[255];
std::int16_t bPassword;

void GetIniEntries(void) {
  LoadString(hMainInstance, IDS_ISPASSWORD, szIsPassword, sizeof(szIsPassword));
  LoadString(hMainInstance, IDS_INIFILE, szIniFile, sizeof(szIniFile));
  LoadString(hMainInstance, IDS_SCREENSAVER, szScreenSaver, sizeof(szScreenSaver));
  LoadString(hMainInstance, IDS_PASSWORD, szPassword, sizeof(szPassword));
  LoadString(hMainInstance, IDS_DIFFERENTPW, szDifferentPW, sizeof(szDifferentPW));
  LoadString(hMainInstance, IDS_CHANGEPW, szChangePW, sizeof(szChangePW));
  LoadString(hMainInstance, IDS_BADOLDPW, szBadOldPW, sizeof(szBadOldPW));
  LoadString(hMainInstance, IDS_NOHELPMEMORY, szNoHelpMemory, sizeof(szNoHelpMemory));
  /* The help file that the change-password dialog's help requests name. */
  LoadString(hMainInstance, IDS_HELPFILE, szHelpFile, sizeof(szHelpFile));
  /* What the dialogs say when the profile file cannot be written. */
  LoadString(hMainInstance, IDS_WRITEFAILED, szWriteFailed, sizeof(szWriteFailed));
}

void GetIniSettings(void) {
  bPassword = (std::int16_t)GetPrivateProfileInt(szAppName, szIsPassword, 0, szIniFile);
}

BOOL WriteProfileInt(LPCSTR szSection, LPCSTR szKey, std::int16_t i) {
  char achBuf[50];

  wsprintf(achBuf, "%u", i);
  return WritePrivateProfileString(szSection, szKey, achBuf, szIniFile);
}
