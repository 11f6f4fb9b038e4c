// The shell's string table, loaded into buffers of these sizes (the terminating zero included).
#pragma once

#include "windows_api.h"

// The program's display name (string 1): the caption of the password dialogs and their messages.
extern char SaverName[64];
extern char PWProtectedKey[22];
extern char ControlIniFile[13];
extern char PasswordSection[22];
extern char PasswordKey[16];
extern char MismatchText[255];
extern char ChangePasswordCaption[30];
extern char WrongOldPasswordText[255];
extern char HelpMessageName[40];  // loaded by WinMain, which registers the help message
extern char NoHelpMemoryText[255];
extern char PasswordHelpFile[13];
// What a failed save tells: each holds one %s, for the path of the file that could not be written.
extern char SettingsNotSavedText[255];
extern char PasswordNotSavedText[255];

// Loads every buffer but HelpMessageName.
void LoadShellStrings();
