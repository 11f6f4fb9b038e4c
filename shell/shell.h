// The screen-saver shell: the program's entry and run modes, the saver window's creation and the
// F1 help hook, with the globals they share with the rest of the program.
#pragma once

#include "windows_api.h"

#define SAVER_CLASS_NAME "WindowsScreenSaverClass"
#define SAVER_CLASS_STYLE (CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_SAVEBITS)

extern HINSTANCE AppInstance;
extern HWND SaverWindow;
extern UINT HelpMessage;
extern HHOOK PrevFilterHook;

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);
int CreateSaverWindow(HINSTANCE instance, HINSTANCE previousInstance, int showCommand, LPSTR commandLine);
int RunConfigureDialog(HINSTANCE instance, WORD useActiveOwner);
int RegisterConfigClasses(HINSTANCE instance);
LRESULT CALLBACK HELPMESSAGEFILTERHOOKFUNCTION(int code, WPARAM wParam, LPARAM lParam);

// The run mode that a command line chooses.
enum RunMode { MODE_SAVER, MODE_CONFIGURE_OWNED, MODE_CONFIGURE_UNOWNED };
RunMode ModeFromCommandLine(LPCSTR commandLine);

// Every global of the shell (its own, the string buffers and the dismissal state) as it stands
// when the program starts, for a process that runs the program more than once.
void ResetShellState();
// Every module of the program back to its state at start, as a new run of the program finds it.
void ResetProgramState();
