#include "host_modes.h"

#include "password/password.h"
#include "resources/scrncore.h"
#include "shell/shell.h"
#include "shell/shell_strings.h"

int RunPreview(HINSTANCE instance, HWND parent, int showCommand) {
    if (!IsWindow(parent)) return 0;
    SetPreviewParent(parent);
    // The preview is saver mode inside the parent (host_screens.h). It is no copy of the saver: it
    // sees no other copy, and entry.cpp gives it no mark that another copy would see.
    char saverMode[] = "/s";
    return WinMain(instance, nullptr, saverMode, showCommand);
}

int RunPasswordChange(HINSTANCE instance, HWND owner) {
    // What the system's WinMain sets up for its dialogs: the instance, the captions, the help
    // message and the F1 hook that sends it, which the dialog answers with its help.
    AppInstance = instance;
    LoadString(instance, IDS_HELP_MESSAGE_NAME, HelpMessageName, sizeof HelpMessageName);
    LoadShellStrings();
    HelpMessage = RegisterWindowMessage(HelpMessageName);
    if (HelpMessage) PrevFilterHook = SetWindowsHook(WH_MSGFILTER, HELPMESSAGEFILTERHOOKFUNCTION);
    const INT_PTR shown = DialogBox(instance, MAKEINTRESOURCE(DLG_CHANGE_PASSWORD), IsWindow(owner) ? owner : nullptr,
                                   DLGCHANGEPASSWORD);
    if (HelpMessage) UnhookWindowsHook(WH_MSGFILTER, HELPMESSAGEFILTERHOOKFUNCTION);
    return shown == -1 ? 0 : 1;
}
