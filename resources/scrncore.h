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

// Dialog templates.
#define DLG_PASSWORD_PROMPT 2001
#define DLG_CONFIGURE 2003

// The sounds, WAVE resources found by name. The script spells these names bare and leaves them
// undefined, so that they stay names; the code looks them up by these strings.
#define WAVE_RESOURCE_TYPE "WAVE"
#define WAVE_NAME_BANG1 "ID_BANG1"
#define WAVE_NAME_BANG2 "ID_BANG2"
#define WAVE_NAME_POP "ID_POP"
#define WAVE_NAME_SPARKLE "ID_SPARKLE"
#define WAVE_NAME_FOUNTAIN "ID_FOUNTAIN"

// Help topics: the configuration dialog's in starlume.hlp, the password dialog's in control.hlp.
#define HELP_CONTEXT_CONFIGURE 1304
#define HELP_CONTEXT_PASSWORD 9000
