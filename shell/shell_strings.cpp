/*
 * Holds the program's shared text buffers and fills them from its string resources.
 * LoadShellStrings reads through AppInstance, so it must run after WinMain has set that handle.
 * ResetShellState empties the buffers again.
 */
#include "shell_strings.h"

#include "resources/scrncore.h"
#include "shell.h"

char SaverName[64];
char PWProtectedKey[22];
char ControlIniFile[13];
char PasswordSection[22];
char PasswordKey[16];
char MismatchText[255];
char ChangePasswordCaption[30];
char WrongOldPasswordText[255];
char HelpMessageName[40];
char NoHelpMemoryText[255];
char PasswordHelpFile[13];
// ReportUnsavedFile sizes its message for templates of at most 255 bytes, so enlarging either of
// these two buffers means raising UNSAVED_TEXT_SIZE as well.
char SettingsNotSavedText[255];
char PasswordNotSavedText[255];

void LoadShellStrings() {
    // sizeof gives the capacity because these are char arrays. LoadString cuts a longer string to
    // fit and still ends it with a zero: ControlIniFile takes 12 characters at most.
    LoadString(AppInstance, IDS_DESCRIPTION, SaverName, sizeof SaverName);
    LoadString(AppInstance, IDS_PWPROTECTED_KEY, PWProtectedKey, sizeof PWProtectedKey);
    LoadString(AppInstance, IDS_CONTROL_INI, ControlIniFile, sizeof ControlIniFile);
    LoadString(AppInstance, IDS_PASSWORD_SECTION, PasswordSection, sizeof PasswordSection);
    LoadString(AppInstance, IDS_PASSWORD_KEY, PasswordKey, sizeof PasswordKey);
    LoadString(AppInstance, IDS_MISMATCH_TEXT, MismatchText, sizeof MismatchText);
    LoadString(AppInstance, IDS_CHANGE_PASSWORD_CAPTION, ChangePasswordCaption, sizeof ChangePasswordCaption);
    LoadString(AppInstance, IDS_WRONG_OLD_PASSWORD, WrongOldPasswordText, sizeof WrongOldPasswordText);
    LoadString(AppInstance, IDS_PASSWORD_HELP_FILE, PasswordHelpFile, sizeof PasswordHelpFile);
    LoadString(AppInstance, IDS_NO_HELP_MEMORY, NoHelpMemoryText, sizeof NoHelpMemoryText);
    LoadString(AppInstance, IDS_SETTINGS_NOT_SAVED, SettingsNotSavedText, sizeof SettingsNotSavedText);
    LoadString(AppInstance, IDS_PASSWORD_NOT_SAVED, PasswordNotSavedText, sizeof PasswordNotSavedText);
}
