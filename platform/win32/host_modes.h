// The two ways in which today's Windows starts a saver for a window of another program, given by
// its handle; 16-bit Windows had neither. platform/win32/entry.cpp tells them from the command line.
#pragma once

#include <windows.h>

// "/p HWND": the display as a child filling the window's client area, silent and deaf to input,
// until the window is destroyed. A handle that is not a window ends it at once. Result 0.
int RunPreview(HINSTANCE instance, HWND parent, int showCommand);

// "/a HWND": the Change Password dialog, owned by the window (by none when the handle is not a
// window). Result 1, or 0 when the dialog could not be made.
int RunPasswordChange(HINSTANCE instance, HWND owner);
