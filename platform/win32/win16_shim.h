// The real Windows API for the system code, and the little that 16-bit Windows had and Win32
// changed (platform/windows_api.h has the table of every name redirected here or in
// host_screens.h). Everything not named here is Win32's own function with its own behaviour; the
// hooks (SetWindowsHook, DefHookProc, UnhookWindowsHook) and MakeProcInstance keep their old forms
// in Win32's headers.
#pragma once

#include <cstdint>

#include <windows.h>
#include <mmsystem.h>

// Win32's FreeProcInstance is its bare argument, which warns as a statement without effect.
#undef FreeProcInstance
#define FreeProcInstance(procedure) ((void)(procedure))

// Win32 has only MoveToEx. Returns the previous position, x in the low word and y in the high word.
DWORD MoveTo(HDC hdc, int x, int y);

// A window word cannot hold a Win32 handle: the parent and instance words are read as the
// handle-sized values that Win32 keeps at the same indices (GWLP_HWNDPARENT, GWLP_HINSTANCE).
#define GWW_HINSTANCE GWLP_HINSTANCE
#define GWW_HWNDPARENT GWLP_HWNDPARENT
UINT_PTR Win16GetWindowWord(HWND hwnd, int index);
#define GetWindowWord(hwnd, index) Win16GetWindowWord(hwnd, index)

// Our runtime's clock in whole seconds: on Win32 the time of day, which seeds the display's generator.
int64_t CurrentTimeSeconds();

// Profile files: 16-bit Windows kept a bare file name ("STLM-SCR.INI", "control.ini") in the
// Windows folder, which a 64-bit program may not write; Win32 builds put it in %APPDATA%\Starlume.
// A name with a folder in it, and a null name, go to Win32 unchanged. A value that Win32's reader
// would give back changed (blanks or a pair of quotes at its ends, as a stored password may have)
// is written inside one more pair of double quotes (platform/profile_value.h), and a read gives
// it whole when it fits the buffer (Win32's reader, given a value in quotes, leaves a character
// off when it just fills the buffer), so that every value reads back exactly.
UINT Win16GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file);
DWORD Win16GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                                   LPCSTR file);
BOOL Win16WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR text, LPCSTR file);
#undef GetPrivateProfileInt
#undef GetPrivateProfileString
#undef WritePrivateProfileString
#define GetPrivateProfileInt Win16GetPrivateProfileInt
#define GetPrivateProfileString Win16GetPrivateProfileString
#define WritePrivateProfileString Win16WritePrivateProfileString
// Not Windows' own: the full path of the file that the calls above read and write for `file`, as
// the user finds it, copied into `buffer` of `size` characters (the zero included); `file` itself
// when the path does not fit or there is no application data folder. Returns the characters copied.
DWORD GetPrivateProfilePath(LPCSTR file, LPSTR buffer, DWORD size);

// Help: Win32's WinHelp needs the old help viewer, which today's Windows no longer has. The
// program's own help pages (platform/help_page.h) are written to %LOCALAPPDATA%\Starlume\Help and
// opened in the default browser at the topic; HELP_QUIT succeeds and closes nothing.
BOOL Win16WinHelp(HWND hwnd, LPCSTR file, UINT command, ULONG_PTR data);
#undef WinHelp
#define WinHelp Win16WinHelp

// The previous instance: Win32 always passes none to WinMain, so the system's WinMain is renamed
// here and platform/win32/entry.cpp, the program's real entry, finds a running copy and passes it on.
#define WinMain SaverWinMain

// Where the saver draws on today's Windows: the preview and the other monitors.
#include "host_screens.h"
