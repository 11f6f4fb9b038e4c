#include "password.h"

#include "settings/settings.h"
#include "shell/shell.h"

// The protection flag lives where the configuration dialog stores its check box, so that the
// box decides whether the saver asks for the password.
WORD CheckPasswordGate(HWND owner) {
    UINT flag = GetPrivateProfileInt(SETTINGS_SECTION, PWProtectedKey, 0, SETTINGS_FILE);
    if (!flag) return 1;
    // The prompt's procedure comes with the password dialogs; without its template the prompt
    // cannot run, and a protected saver stays.
    INT_PTR result = DialogBox(reinterpret_cast<HINSTANCE>(GetWindowWord(owner, GWW_HINSTANCE)),
                               MAKEINTRESOURCE(DLG_PASSWORD_PROMPT), owner, nullptr);
    if (result == -1) return 0;
    return result == 1 ? 1 : 0;
}
