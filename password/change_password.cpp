/*
 * Runs the dialog that sets or changes the password kept in ControlIniFile. Opening reads the
 * stored, encoded text, and whether it is empty picks the mode: with a password set the old one
 * must be typed first, without one the old field is disabled. Notifications from the fields then
 * enable or disable the other controls, and OK checks the entries before writing the new password.
 * The stored text and the control handles are shared by the whole file, so it serves one dialog at
 * a time.
 */
#include "password.h"

#include "resources/scrncore.h"
#include "settings/settings.h"
#include "shell/shell.h"
#include "shell/shell_strings.h"

// Holds the encoded form as read from the file, from the opening of the dialog until it closes.
static char StoredPassword[PASSWORD_BUFFER_SIZE];
static WORD HelpStarted;
static HWND OldField, NewField, RetypeField, OkButtonOfChange, OldLabel, NewLabel, RetypeLabel;

#define PASSWORD_LIMIT (PASSWORD_BUFFER_SIZE - 1)

// A missing key reads as the empty default, so it counts as no password set.
static BOOL ChangeMode() { return StoredPassword[0] != 0; }

static BOOL FieldHoldsText(HWND dialog, int id) {
    char text[PASSWORD_BUFFER_SIZE];
    BOOL holdsText = GetDlgItemText(dialog, id, text, sizeof text) > 0;
    SecureZeroMemory(text, sizeof text);
    return holdsText;
}

static void EnableNewPasswordFields(BOOL enable) {
    EnableWindow(NewField, enable);
    EnableWindow(NewLabel, enable);
    EnableWindow(RetypeField, enable);
    EnableWindow(RetypeLabel, enable);
}

static void OpenChangePassword(HWND dialog) {
    OldField = GetDlgItem(dialog, IDC_CHANGE_OLD);
    NewField = GetDlgItem(dialog, IDC_CHANGE_NEW);
    RetypeField = GetDlgItem(dialog, IDC_CHANGE_RETYPE);
    OkButtonOfChange = GetDlgItem(dialog, IDOK);
    OldLabel = GetDlgItem(dialog, IDC_CHANGE_OLD_LABEL);
    NewLabel = GetDlgItem(dialog, IDC_CHANGE_NEW_LABEL);
    RetypeLabel = GetDlgItem(dialog, IDC_CHANGE_RETYPE_LABEL);
    // The limit leaves room for the terminating NUL, so a typed entry fits the buffers
    // SavePassword reads into.
    PostMessage(OldField, EM_LIMITTEXT, PASSWORD_LIMIT, 0);
    PostMessage(NewField, EM_LIMITTEXT, PASSWORD_LIMIT, 0);
    PostMessage(RetypeField, EM_LIMITTEXT, PASSWORD_LIMIT, 0);
    GetPrivateProfileString(PasswordSection, PasswordKey, "", StoredPassword, sizeof StoredPassword, ControlIniFile);
    if (ChangeMode()) {
        EnableNewPasswordFields(FALSE);
        SetFocus(OldField);
    } else {
        EnableWindow(OldField, FALSE);
        EnableWindow(OldLabel, FALSE);
        // OK is about to be disabled, so Enter goes to Cancel until the new field holds text.
        SendMessage(dialog, DM_SETDEFID, IDCANCEL, 0);
        EnableWindow(OkButtonOfChange, FALSE);
        SetFocus(NewField);
    }
}

// The stored password is cleared with the dialog: nothing of it stays in memory afterwards.
static void CloseChangePassword(HWND dialog, int result) {
    // EndDialog only marks the dialog to end once its procedure returns, so the handle still
    // serves the WinHelp call below.
    EndDialog(dialog, result);
    SecureZeroMemory(StoredPassword, sizeof StoredPassword);
    if (HelpStarted) WinHelp(dialog, PasswordHelpFile, HELP_QUIT, 0);
}

// TRUE when the password was stored and the dialog ended; a refused entry, or a file that does not
// take the password, keeps it open with what was typed, to try again or cancel.
static BOOL SavePassword(HWND dialog) {
    BOOL saved = FALSE;
    char oldPassword[PASSWORD_BUFFER_SIZE], newPassword[PASSWORD_BUFFER_SIZE], retyped[PASSWORD_BUFFER_SIZE];
    GetDlgItemText(dialog, IDC_CHANGE_OLD, oldPassword, sizeof oldPassword);
    // Encoded in place, because the stored text it is compared with is encoded too.
    EncodePassword(oldPassword);
    GetDlgItemText(dialog, IDC_CHANGE_NEW, newPassword, sizeof newPassword);
    GetDlgItemText(dialog, IDC_CHANGE_RETYPE, retyped, sizeof retyped);
    if (ChangeMode() && lstrcmpi(oldPassword, StoredPassword) != 0) {
        MessageBox(dialog, WrongOldPasswordText, ChangePasswordCaption, MB_OK | MB_ICONHAND);
        SetWindowText(NewField, "");
        SetWindowText(RetypeField, "");
        // Emptying the old field also notifies the dialog, which disables the new fields until
        // something is typed here again.
        SetWindowText(OldField, "");
        SetFocus(OldField);
    } else if (lstrcmpi(newPassword, retyped) != 0) {
        MessageBox(dialog, MismatchText, ChangePasswordCaption, MB_OK | MB_ICONHAND);
        // With no password set, the notification from this also disables OK and makes Cancel the
        // default again.
        SetWindowText(NewField, "");
        SetWindowText(RetypeField, "");
        SetFocus(NewField);
    } else {
        // The first entry is the one stored; the comparison ignores case, so "Abc" retyped as
        // "aBC" gets this far.
        EncodePassword(newPassword);
        saved = WritePrivateProfileString(PasswordSection, PasswordKey, newPassword, ControlIniFile);
        if (saved) {
            CloseChangePassword(dialog, 1);
        } else {
            ReportUnsavedFile(dialog, PasswordNotSavedText, ChangePasswordCaption, ControlIniFile);
        }
    }
    // The copies are wiped on every outcome, whether refused, unsaved or stored.
    SecureZeroMemory(oldPassword, sizeof oldPassword);
    SecureZeroMemory(newPassword, sizeof newPassword);
    SecureZeroMemory(retyped, sizeof retyped);
    return saved;
}

static void StartPasswordHelp(HWND dialog) {
    HelpStarted = WinHelp(dialog, PasswordHelpFile, HELP_CONTEXT, HELP_CONTEXT_PASSWORD) ? 1 : 0;
    if (!HelpStarted) MessageBox(dialog, NoHelpMemoryText, SaverName, MB_OK);
}

INT_PTR CALLBACK DLGCHANGEPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        OpenChangePassword(dialog);
        return FALSE;  // the focus stays where opening put it
    }
    // While HelpMessage is zero it must not be compared, or WM_NULL, which is message 0, would
    // start the help.
    if (HelpMessage && message == HelpMessage) {
        StartPasswordHelp(dialog);
        return FALSE;
    }
    if (message != WM_COMMAND) return FALSE;
    // Every notification of a field runs its rule: emptying a field re-runs it too.
    switch (LOWORD(wParam)) {
    case IDC_CHANGE_OLD:
        // Any text opens the new fields; whether it is the right password is checked on OK.
        EnableNewPasswordFields(FieldHoldsText(dialog, IDC_CHANGE_OLD));
        return FALSE;
    case IDC_CHANGE_NEW: {
        BOOL holdsText = FieldHoldsText(dialog, IDC_CHANGE_NEW);
        if (ChangeMode()) {
            // Here OK does not depend on the new field holding text, unlike when a first password
            // is set.
            EnableWindow(OkButtonOfChange, TRUE);
        } else {
            SendMessage(dialog, DM_SETDEFID, holdsText ? IDOK : IDCANCEL, 0);
            EnableWindow(OkButtonOfChange, holdsText);
        }
        return FALSE;
    }
    case IDOK:
        return SavePassword(dialog);
    case IDCANCEL:
        CloseChangePassword(dialog, 0);
        return FALSE;
    case IDC_CHANGE_HELP:
        StartPasswordHelp(dialog);
        return FALSE;
    default:
        return FALSE;
    }
}

// Closing the dialog wipes the stored text but leaves HelpStarted and the handles, which are
// cleared here.
void ResetChangePasswordState() {
    SecureZeroMemory(StoredPassword, sizeof StoredPassword);
    HelpStarted = 0;
    OldField = NewField = RetypeField = OkButtonOfChange = OldLabel = NewLabel = RetypeLabel = nullptr;
}
