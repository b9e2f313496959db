/* Resource and control ids of the saver QOMBIX. */
#ifndef QOMBIX_H
#define QOMBIX_H

#define ID_APP 100

/* Dialog templates are numbered apart from controls, and a control id need only be unique within
   its own dialog. */
#define DLG_CHANGEPASSWORD 2000
#define DLG_GETPASSWORD 2001
#define DLG_INVALIDPASSWORD 2002
#define DLG_SCRNSAVECONFIGURE 2003

/* Change-password dialog */
#define IDD_OLDPW_TEXT 100
#define IDD_NEWPW_TEXT 101
#define IDD_RETYPEPW_TEXT 102
#define IDD_OLDPW 104
#define IDD_NEWPW 105
#define IDD_RETYPEPW 106
#define IDD_HELP 109

/* Password-entry dialog and wrong-password box */
#define IDD_PW_TEXT 103
#define IDD_PW 107
#define IDD_ICON 108

/* Configuration dialog */
#define IDD_PROTECTED 118
#define IDD_SETPASSWORD 119
/* These numbers run on from the dialog ids above, yet they name controls, so the two do not
   collide. */
#define IDD_NOTICE_GROUP 2004
#define IDD_NOTICE_WRITE 2005
#define IDD_NOTICE_LINE1 2006
#define IDD_NOTICE_LINE2 2007
#define IDD_MAKER_NAME 2008
#define IDD_MAKER_STREET 2009
#define IDD_MAKER_TOWN 2010

/* String table */
#define IDS_ISPASSWORD 1000
/* String ids are a third numbering; each must match its entry in the resource's string table. */
#define IDS_INIFILE 1001
#define IDS_SCREENSAVER 1002
#define IDS_PASSWORD 1003
#define IDS_DIFFERENTPW 1004
#define IDS_CHANGEPW 1005
#define IDS_BADOLDPW 1006
#define IDS_APPNAME 1007
#define IDS_NOHELPMEMORY 1008
#define IDS_HELPFILE 1009
#define IDS_WRITEFAILED 1010

#endif
