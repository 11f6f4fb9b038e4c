// The configuration dialog.
#pragma once

#include "windows_api.h"

INT_PTR CALLBACK SCREENSAVERCONFIGUREDIALOG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The handles of the Set Password and OK buttons, taken when the dialog opens.
extern HWND SetPasswordButton;
void ResetConfigureDialogState();
