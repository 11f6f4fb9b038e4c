// The configuration dialog.
#pragma once

#include "windows_api.h"

INT_PTR CALLBACK SCREENSAVERCONFIGUREDIALOG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
