// The screen-saver shell: the program's entry and run modes, the saver window's creation, the F1
// help hook, the shell string table, and the ending of the saver on user input.
#pragma once

#include "windows_api.h"

#define SAVER_CLASS_NAME "WindowsScreenSaverClass"
#define SAVER_CLASS_STYLE (CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_SAVEBITS)
#define DLG_CONFIGURE 2003

extern HINSTANCE AppInstance;
extern HWND SaverWindow;
extern UINT HelpMessage;
extern HOOKPROC HelpHookInstance;
extern HHOOK PrevFilterHook;

// The shell string table, loaded into buffers of these sizes (the terminating zero included).
extern char PWProtectedKey[22];
extern char ControlIniFile[13];
extern char PasswordSection[22];
extern char PasswordKey[16];
extern char MismatchText[255];
extern char ChangePasswordCaption[30];
extern char WrongOldPasswordText[255];
extern char HelpMessageName[40];
extern char NoHelpMemoryText[255];
extern char PasswordHelpFile[13];

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);
int CreateSaverWindow(HINSTANCE instance, HINSTANCE previousInstance, int showCommand, LPSTR commandLine);
int RunConfigureDialog(HINSTANCE instance, WORD useActiveOwner);
int RegisterConfigClasses(HINSTANCE instance);
LRESULT CALLBACK HELPMESSAGEFILTERHOOKFUNCTION(int code, WPARAM wParam, LPARAM lParam);
void LoadShellStrings();

// The run mode that a command line chooses.
enum RunMode { MODE_SAVER, MODE_CONFIGURE_OWNED, MODE_CONFIGURE_UNOWNED };
RunMode ModeFromCommandLine(LPCSTR commandLine);

// Dismissal.
extern WORD MouseAnchorSet;
extern POINT MouseAnchor;
extern WORD Dismissing;
#define MOVEMENT_THRESHOLD 3

LRESULT DefaultSaverProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
