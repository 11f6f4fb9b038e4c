#include "password.h"

#include "resources/scrncore.h"
#include "settings/settings.h"
#include "shell/shell_strings.h"

// The protection flag lives where the configuration dialog stores its check box, so that the
// box decides whether the saver asks for the password. It is read as LoadSettings reads every
// setting, as a 16-bit word, so that the box and the gate never disagree.
WORD CheckPasswordGate(HWND owner) {
    WORD flag = static_cast<WORD>(GetPrivateProfileInt(SETTINGS_SECTION, PWProtectedKey, 0, SETTINGS_FILE));
    if (!flag) return 1;
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowWord(owner, GWW_HINSTANCE));
    DLGPROC procedure = MakeProcInstance(DLGGETPASSWORD, instance);
    if (!procedure) return 0;
    // The prompt ends with 1 for the right password; a prompt that cannot run (-1) keeps the saver.
    INT_PTR result = DialogBox(instance, MAKEINTRESOURCE(DLG_PASSWORD_PROMPT), owner, procedure);
    FreeProcInstance(procedure);
    return result == 1 ? 1 : 0;
}

void ResetPasswordState() {
    InvalidBoxUp = 0;
    InvalidBoxClosing = 0;
    ResetChangePasswordState();
}
