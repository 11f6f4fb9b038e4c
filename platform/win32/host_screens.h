// The screens the saver draws on under today's Windows, which 16-bit Windows did not have. The
// system code's calls of these names reach platform/win32/saver_screens.cpp:
// - The preview: the settings page starts a saver with "/p HWND" to draw inside that window.
//   Once SetPreviewParent has named it, the saver window is made a child filling its client area
//   that takes no input, the screen that the display measures is that client area, and nothing
//   sounds. The preview draws on its parent's device context, over the same client area: Wine
//   shows nothing that one program draws into a child window of another program's window.
// - Several monitors: SM_CXSCREEN and SM_CYSCREEN are the primary monitor's, so outside a preview
//   the saver window gets a black top-most cover on every other monitor, whose keys, clicks and
//   moves go to the saver window as its own.
#pragma once

#include <vector>

#include <windows.h>
#include <mmsystem.h>

void SetPreviewParent(HWND parent);
int ScreenGetSystemMetrics(int index);
#define GetSystemMetrics(index) ScreenGetSystemMetrics(index)
BOOL ScreenSndPlaySound(LPCSTR sound, UINT flags);
#undef sndPlaySound
#define sndPlaySound(sound, flags) ScreenSndPlaySound(sound, flags)
HDC ScreenGetDC(HWND hwnd);
int ScreenReleaseDC(HWND hwnd, HDC dc);
#define GetDC ScreenGetDC  // not function-like: COM interfaces have methods of these names
#define ReleaseDC ScreenReleaseDC
HWND ScreenCreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width,
                         int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
#undef CreateWindowEx
#define CreateWindowEx ScreenCreateWindowEx
#define MONITOR_COVER_CLASS_NAME "StarlumeMonitorCover"
// The monitors other than the primary one, which the covers hide: their rectangles on the desktop.
std::vector<RECT> OtherMonitorRects();

