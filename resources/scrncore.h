// Resource ids of the program, shared by scrncore.rc and the code that loads the resources.
#pragma once

// The program's icon.
#define IDI_SAVER 100

// The string table.
#define IDS_DESCRIPTION 1  // the name that Windows' display settings show for the saver
#define IDS_PWPROTECTED_KEY 1000
#define IDS_CONTROL_INI 1001
#define IDS_PASSWORD_SECTION 1002
#define IDS_PASSWORD_KEY 1003
#define IDS_MISMATCH_TEXT 1004
#define IDS_CHANGE_PASSWORD_CAPTION 1005
#define IDS_WRONG_OLD_PASSWORD 1006
#define IDS_HELP_MESSAGE_NAME 1007
#define IDS_NO_HELP_MEMORY 1008
#define IDS_PASSWORD_HELP_FILE 1009

// Help topics: the configuration dialog's in starlume.hlp, the password dialog's in control.hlp.
#define HELP_CONTEXT_CONFIGURE 1304
#define HELP_CONTEXT_PASSWORD 9000
