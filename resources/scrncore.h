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
#define IDS_SETTINGS_NOT_SAVED 1010
#define IDS_PASSWORD_NOT_SAVED 1011

// The dialog templates.
#define DLG_CHANGE_PASSWORD 2000
#define DLG_PASSWORD_PROMPT 2001
#define DLG_INVALID_PASSWORD 2002
#define DLG_CONFIGURE 2003

// Controls that the code never addresses.
#define IDC_STATIC (-1)

// The settings dialog, DLG_CONFIGURE.
#define IDC_CONFIG_SOUND 2006
#define IDC_CONFIG_FOUNTAINS 2007
#define IDC_CONFIG_ROCKETS 2008
#define IDC_CONFIG_SMOKE_NONE 2009
#define IDC_CONFIG_SMOKE_IN_OUT 2012
#define IDC_CONFIG_SMOKE_OUT_IN 2014
#define IDC_CONFIG_SMOKE_GREY 2015
#define IDC_CONFIG_SPARKLES 2016
#define IDC_CONFIG_NUM_SPARKS 2017
#define IDC_CONFIG_NUM_ROCKETS 2018
#define IDC_CONFIG_PASSWORD_PROTECTED 108
#define IDC_CONFIG_SET_PASSWORD 109
#define IDC_CONFIG_HELP 110

// The password prompt, DLG_PASSWORD_PROMPT.
#define IDC_PROMPT_LABEL 103
#define IDC_PROMPT_PASSWORD 107
#define IDC_PROMPT_ICON 108

// The invalid-password box, DLG_INVALID_PASSWORD.
#define IDC_INVALID_ICON 108

// The Change Password dialog, DLG_CHANGE_PASSWORD.
#define IDC_CHANGE_OLD_LABEL 100
#define IDC_CHANGE_NEW_LABEL 101
#define IDC_CHANGE_RETYPE_LABEL 102
#define IDC_CHANGE_OLD 104
#define IDC_CHANGE_NEW 105
#define IDC_CHANGE_RETYPE 106
#define IDC_CHANGE_HELP 109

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
