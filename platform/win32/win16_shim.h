// The real Windows API for the system code, and the little that 16-bit Windows had and Win32
// changed. Everything not named here is Win32's own function with its own behaviour; the hooks
// (SetWindowsHook, DefHookProc, UnhookWindowsHook) and MakeProcInstance keep their old forms in
// Win32's headers.
#pragma once

#include <cstdint>
#include <vector>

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

// Help: Win32's WinHelp needs the old help viewer, which today's Windows no longer has. The
// program's own help pages (platform/help_page.h) are written to %LOCALAPPDATA%\Starlume\Help and
// opened in the default browser at the topic; HELP_QUIT succeeds and closes nothing.
BOOL Win16WinHelp(HWND hwnd, LPCSTR file, UINT command, ULONG_PTR data);
#undef WinHelp
#define WinHelp Win16WinHelp

// The screens. 16-bit Windows had one screen, the saver window's. Today's Windows has two more
// places for it (platform/win32/saver_screens.cpp):
// - The preview: the settings page starts a saver with "/p HWND" to draw inside that window.
//   Once SetPreviewParent has named it, the saver window is made a child filling its client area
//   that takes no input, the screen that the display measures is that client area, and nothing
//   sounds. The preview draws on its parent's device context, over the same client area: Wine
//   shows nothing that one program draws into a child window of another program's window.
// - Several monitors: SM_CXSCREEN and SM_CYSCREEN are the primary monitor's, so outside a preview
//   the saver window gets a black top-most cover on every other monitor, whose keys, clicks and
//   moves go to the saver window as its own.
void SetPreviewParent(HWND parent);
int Win16GetSystemMetrics(int index);
#define GetSystemMetrics(index) Win16GetSystemMetrics(index)
BOOL Win16SndPlaySound(LPCSTR sound, UINT flags);
#undef sndPlaySound
#define sndPlaySound(sound, flags) Win16SndPlaySound(sound, flags)
HDC Win16GetDC(HWND hwnd);
int Win16ReleaseDC(HWND hwnd, HDC dc);
#define GetDC Win16GetDC  // not function-like: COM interfaces have methods of these names
#define ReleaseDC Win16ReleaseDC
HWND Win16CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width,
                         int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
#undef CreateWindowEx
#define CreateWindowEx Win16CreateWindowEx
#define MONITOR_COVER_CLASS_NAME "StarlumeMonitorCover"
// The monitors other than the primary one, which the covers hide: their rectangles on the desktop.
std::vector<RECT> OtherMonitorRects();

// The previous instance: Win32 always passes none to WinMain, so the system's WinMain is renamed
// here and platform/win32/entry.cpp, the program's real entry, finds a running copy and passes it on.
#define WinMain SaverWinMain
