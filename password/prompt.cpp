#include "password.h"

#include "resources/scrncore.h"
#include "shell/shell.h"
#include "shell/shell_strings.h"

WORD InvalidBoxUp;
WORD InvalidBoxClosing;

// The low four bits of a system command are the system's own: commands are compared without them.
#define SYSTEM_COMMAND(wParam) ((wParam) & 0xFFF0)

static void CentreOnScreen(HWND dialog) {
    RECT r;
    GetWindowRect(dialog, &r);
    // 16-bit signed halves, rounded towards zero, as the saver always placed its prompt.
    short x = static_cast<short>(static_cast<short>(GetSystemMetrics(SM_CXSCREEN)) / 2 +
                                 static_cast<short>(r.left - r.right) / 2);
    short y = static_cast<short>(static_cast<short>(GetSystemMetrics(SM_CYSCREEN)) / 2 +
                                 static_cast<short>(r.top - r.bottom) / 2);
    MoveWindow(dialog, x, y, r.right - r.left, r.bottom - r.top, FALSE);
}

static void ShowInvalidPassword(HWND prompt) {
    DLGPROC procedure = MakeProcInstance(DLGINVALIDPASSWORD, AppInstance);
    InvalidBoxUp = 1;
    if (procedure) DialogBox(AppInstance, MAKEINTRESOURCE(DLG_INVALID_PASSWORD), prompt, procedure);
    InvalidBoxUp = 0;
    if (procedure) FreeProcInstance(procedure);
}

// The typed and the stored password are encoded and compared, then both are cleared.
static BOOL PasswordMatches(HWND dialog) {
    char typed[PASSWORD_BUFFER_SIZE];
    char stored[PASSWORD_BUFFER_SIZE];
    GetDlgItemText(dialog, IDC_PROMPT_PASSWORD, typed, sizeof typed);
    GetPrivateProfileString(PasswordSection, PasswordKey, "", stored, sizeof stored, ControlIniFile);
    EncodePassword(typed);
    BOOL matches = lstrcmpi(stored, typed) == 0;
    SecureZeroMemory(typed, sizeof typed);
    SecureZeroMemory(stored, sizeof stored);
    return matches;
}

INT_PTR CALLBACK DLGGETPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        SendDlgItemMessage(dialog, IDC_PROMPT_ICON, STM_SETICON,
                           reinterpret_cast<WPARAM>(LoadIcon(nullptr, IDI_EXCLAMATION)), 0);
        SetWindowText(dialog, SaverName);
        CentreOnScreen(dialog);
        PostMessage(GetDlgItem(dialog, IDC_PROMPT_PASSWORD), EM_LIMITTEXT, PASSWORD_BUFFER_SIZE - 1, 0);
        ShowWindow(dialog, SW_SHOWNORMAL);
        EnableMenuItem(GetSystemMenu(dialog, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED | MF_DISABLED);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            if (PasswordMatches(dialog)) {
                EndDialog(dialog, 1);
                return TRUE;
            }
            ShowInvalidPassword(dialog);
        } else if (LOWORD(wParam) != IDCANCEL) {
            return FALSE;
        }
        GetSystemMenu(dialog, TRUE);
        EndDialog(dialog, 0);
        return FALSE;
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
    case WM_NCACTIVATE:
        // The prompt keeps the activation, except to the invalid-password box over it.
        return LOWORD(wParam) == 0 && !InvalidBoxUp;
    case WM_SYSCOMMAND:
        // Dropped, so that nothing closes the prompt or switches away from it; switching between
        // the prompt and the invalid-password box over it takes its default course.
        switch (SYSTEM_COMMAND(wParam)) {
        case SC_NEXTWINDOW:
        case SC_PREVWINDOW: return !InvalidBoxUp;
        case SC_CLOSE:
        case SC_TASKLIST:
        case SC_HOTKEY: return TRUE;
        default: return FALSE;
        }
    default:
        return FALSE;
    }
}

INT_PTR CALLBACK DLGINVALIDPASSWORD(HWND box, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        InvalidBoxClosing = 0;
        SendDlgItemMessage(box, IDC_INVALID_ICON, STM_SETICON, reinterpret_cast<WPARAM>(LoadIcon(nullptr, IDI_HAND)), 0);
        ShowWindow(box, SW_SHOWNORMAL);
        SetWindowText(box, SaverName);
        return TRUE;
    case WM_COMMAND:
        InvalidBoxClosing = 1;
        EndDialog(box, 1);
        return TRUE;
    case WM_NCACTIVATE:
        return LOWORD(wParam) == 0 && !InvalidBoxClosing;
    case WM_SYSCOMMAND:
        switch (SYSTEM_COMMAND(wParam)) {
        case SC_NEXTWINDOW:
        case SC_PREVWINDOW:
        case SC_TASKLIST:
        case SC_HOTKEY: return TRUE;
        default: return FALSE;
        }
    default:
        return FALSE;
    }
}
