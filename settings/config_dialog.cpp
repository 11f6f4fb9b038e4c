#include "config_dialog.h"

#include "settings.h"
#include "shell/shell_strings.h"

// The dialog's controls arrive with its template; until then it only takes what it shows.
INT_PTR CALLBACK SCREENSAVERCONFIGUREDIALOG(HWND, UINT message, WPARAM, LPARAM) {
    if (message != WM_INITDIALOG) return FALSE;
    LoadShellStrings();
    LoadSettings();
    return TRUE;
}
