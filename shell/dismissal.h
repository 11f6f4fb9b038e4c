// The saver window's default behaviour: the ending of the saver on user input, and what the
// window refuses while it runs.
#pragma once

#include "windows_api.h"

extern WORD MouseAnchorSet;
extern POINT MouseAnchor;
extern WORD Dismissing;
#define MOVEMENT_THRESHOLD 3

LRESULT DefaultSaverProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
