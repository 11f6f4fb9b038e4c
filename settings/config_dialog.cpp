#include "config_dialog.h"

#include "password/password.h"
#include "resources/scrncore.h"
#include "settings.h"
#include "shell/shell.h"
#include "shell/shell_strings.h"

HWND SetPasswordButton;
static HWND OkButton;

#define SAVER_HELP_FILE "starlume.hlp"
#define NUMBER_FIELD_SIZE 256
#define NUMBER_FIELD_LIMIT 254
// Any entry at or above this is out of every range; it is never cut down into one.
#define NUMBER_TOO_LARGE 65536UL

// The number at the start of an edit field: blanks and tabs, one sign, then decimal digits up to
// the first other character. Values of 65536 or more, and negative ones, come back as
// NUMBER_TOO_LARGE, so that no entry wraps round into a valid range.
static DWORD ReadNumberField(HWND dialog, int id) {
    // EM_GETLINE takes its character limit from the first word of this buffer and adds no
    // terminating zero. The limit of 254 puts the zero at index 254 at the latest, inside the 256
    // bytes.
    char text[NUMBER_FIELD_SIZE];
    *reinterpret_cast<WORD*>(text) = NUMBER_FIELD_LIMIT;
    LRESULT copied = SendDlgItemMessage(dialog, id, EM_GETLINE, 0, reinterpret_cast<LPARAM>(text));
    text[copied >= 0 && copied <= NUMBER_FIELD_LIMIT ? copied : 0] = 0;

    const char* p = text;
    while (*p == ' ' || *p == '\t') ++p;
    BOOL negative = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    DWORD value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + static_cast<DWORD>(*p - '0');
        // Capping at each digit keeps the product within 32 bits: 65536 * 10 + 9 is 655369, cut
        // back before the next digit. Without it 4294967346 would wrap round to 50 and pass as a
        // number of sparks.
        if (value >= NUMBER_TOO_LARGE) value = NUMBER_TOO_LARGE;
    }
    // A minus sign before zero changes nothing, so -0 gives 0. A field without digits gives 0 too,
    // which both range checks in SaveSettings refuse.
    return negative && value ? NUMBER_TOO_LARGE : value;
}

static WORD Checked(HWND dialog, int id) {
    return static_cast<WORD>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}

// A flag in the file may hold any number: every non-zero value shows as checked.
static void ShowFlag(HWND dialog, int id, WORD value) {
    SendDlgItemMessage(dialog, id, BM_SETCHECK, value ? 1 : 0, 0);
}

// The TRUE goes back through SaveSettings as "handled". The dialog is not ended, so the user can
// correct the entry and press OK again.
static BOOL RefuseEntry(HWND dialog, LPCSTR text) {
    MessageBeep(MB_ICONEXCLAMATION);
    MessageBox(dialog, text, "Error", MB_OK | MB_ICONEXCLAMATION);
    return TRUE;
}

// A key the file would not take: the keys after it are not written, and the dialog stays open so
// that the user can try again or cancel.
static BOOL TellUnsaved(HWND dialog) {
    ReportUnsavedFile(dialog, SettingsNotSavedText, "Error", SETTINGS_FILE);
    return TRUE;
}

static BOOL OpenConfigureDialog(HWND dialog) {
    // SaveSettings writes the password flag under PWProtectedKey, which is filled here.
    LoadShellStrings();
    LoadSettings();
    ShowFlag(dialog, IDC_CONFIG_ROCKETS, SaverSettings.Rockets);
    ShowFlag(dialog, IDC_CONFIG_FOUNTAINS, SaverSettings.Candles);
    ShowFlag(dialog, IDC_CONFIG_SMOKE_NONE, SaverSettings.SmokeNone);
    ShowFlag(dialog, IDC_CONFIG_SMOKE_GREY, SaverSettings.SmokeGrey);
    ShowFlag(dialog, IDC_CONFIG_SMOKE_OUT_IN, SaverSettings.SmokeOutIn);
    ShowFlag(dialog, IDC_CONFIG_SMOKE_IN_OUT, SaverSettings.SmokeInOut);
    ShowFlag(dialog, IDC_CONFIG_SPARKLES, SaverSettings.Sparkles);
    SetDlgItemInt(dialog, IDC_CONFIG_NUM_SPARKS, SaverSettings.NumSparks, FALSE);
    SetDlgItemInt(dialog, IDC_CONFIG_NUM_ROCKETS, SaverSettings.NumRockets, FALSE);
    ShowFlag(dialog, IDC_CONFIG_SOUND, SaverSettings.Sound);
    // The box and the field agree from here on: the click flips 0 and 1.
    SaverSettings.PWProtected = SaverSettings.PWProtected ? 1 : 0;
    ShowFlag(dialog, IDC_CONFIG_PASSWORD_PROTECTED, SaverSettings.PWProtected);
    SetPasswordButton = GetDlgItem(dialog, IDC_CONFIG_SET_PASSWORD);
    EnableWindow(SetPasswordButton, SaverSettings.PWProtected);
    OkButton = GetDlgItem(dialog, IDOK);
    return TRUE;
}

// Each group of keys is written as soon as the checks before it pass, so a refused entry leaves
// the groups before it written; the writes stop at the first key that the file does not take.
static BOOL SaveSettings(HWND dialog) {
    WORD rockets = Checked(dialog, IDC_CONFIG_ROCKETS);
    WORD fountains = Checked(dialog, IDC_CONFIG_FOUNTAINS);
    if (!rockets && !fountains)
        return RefuseEntry(dialog, "Both the rockets and the candles are disabled.\nAt least one of them must be enabled.");
    if (!WriteSetting(SETTINGS_SECTION, "Rockets", rockets) || !WriteSetting(SETTINGS_SECTION, "Candles", fountains))
        return TellUnsaved(dialog);

    WORD none = Checked(dialog, IDC_CONFIG_SMOKE_NONE);
    WORD grey = Checked(dialog, IDC_CONFIG_SMOKE_GREY);
    WORD outIn = Checked(dialog, IDC_CONFIG_SMOKE_OUT_IN);
    WORD inOut = Checked(dialog, IDC_CONFIG_SMOKE_IN_OUT);
    if (!none && !grey && !outIn && !inOut)
        return RefuseEntry(dialog, "All the smoke types are disabled.\nAt least one of them must be enabled.");
    if (!WriteSetting(SETTINGS_SECTION, "SmokeNone", none) || !WriteSetting(SETTINGS_SECTION, "SmokeGrey", grey) ||
        !WriteSetting(SETTINGS_SECTION, "SmokeOutIn", outIn) || !WriteSetting(SETTINGS_SECTION, "SmokeInOut", inOut) ||
        !WriteSetting(SETTINGS_SECTION, "Sparkles", Checked(dialog, IDC_CONFIG_SPARKLES)))
        return TellUnsaved(dialog);

    DWORD sparks = ReadNumberField(dialog, IDC_CONFIG_NUM_SPARKS);
    if (sparks < 50 || sparks > 500) return RefuseEntry(dialog, "You can have only 50 to 500 sparks.");
    if (!WriteSetting(SETTINGS_SECTION, "NumSparks", static_cast<WORD>(sparks))) return TellUnsaved(dialog);

    DWORD fireworks = ReadNumberField(dialog, IDC_CONFIG_NUM_ROCKETS);
    if (fireworks == 0 || fireworks > 3)
        return RefuseEntry(dialog, "You can have from 1 to 3 fireworks on the screen at any one time!");
    if (!WriteSetting(SETTINGS_SECTION, "NumRockets", static_cast<WORD>(fireworks)) ||
        !WriteSetting(SETTINGS_SECTION, "Sound", Checked(dialog, IDC_CONFIG_SOUND)) ||
        !WriteSetting(SETTINGS_SECTION, PWProtectedKey, SaverSettings.PWProtected))
        return TellUnsaved(dialog);
    EndDialog(dialog, 1);
    return TRUE;
}

static void RunChangePassword(HWND dialog) {
    DLGPROC procedure = MakeProcInstance(DLGCHANGEPASSWORD, AppInstance);
    if (!procedure) return;
    DialogBox(AppInstance, MAKEINTRESOURCE(DLG_CHANGE_PASSWORD), dialog, procedure);
    FreeProcInstance(procedure);
    // With 1 as its last argument, WM_NEXTDLGCTL takes a window handle instead of a direction, so
    // the focus moves to OK once the password dialog has closed.
    SendMessage(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(OkButton), 1);
}

INT_PTR CALLBACK SCREENSAVERCONFIGUREDIALOG(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) return OpenConfigureDialog(dialog);
    // HelpMessage is 0 when its registration failed, and 0 is also the number of WM_NULL; the
    // first test keeps that message from opening help.
    if (HelpMessage && message == HelpMessage) {
        WinHelp(dialog, SAVER_HELP_FILE, HELP_CONTEXT, HELP_CONTEXT_CONFIGURE);
        return FALSE;
    }
    if (message != WM_COMMAND) return FALSE;
    switch (LOWORD(wParam)) {
    case IDOK:
        return SaveSettings(dialog);
    case IDCANCEL:
        // Cancel writes nothing itself, but groups that an earlier, refused OK wrote stay in the
        // file.
        EndDialog(dialog, 0);
        return TRUE;
    case IDC_CONFIG_PASSWORD_PROTECTED:
        // The flip needs a field of exactly 0 or 1: a 2 would become 3 and still count as on.
        SaverSettings.PWProtected ^= 1;
        CheckDlgButton(dialog, IDC_CONFIG_PASSWORD_PROTECTED, SaverSettings.PWProtected);
        EnableWindow(SetPasswordButton, SaverSettings.PWProtected);
        return FALSE;
    case IDC_CONFIG_SET_PASSWORD:
        RunChangePassword(dialog);
        return FALSE;
    case IDC_CONFIG_HELP:
        WinHelp(dialog, SAVER_HELP_FILE, HELP_CONTEXT, HELP_CONTEXT_CONFIGURE);
        return FALSE;
    default:
        return FALSE;
    }
}

void ResetConfigureDialogState() {
    SetPasswordButton = nullptr;
    OkButton = nullptr;
}
