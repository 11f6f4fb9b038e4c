/*
 * Starts the program, then either runs the saver window's message loop until it quits or shows the
 * configuration dialog, as the command line decides. Before that choice WinMain stores
 * AppInstance, which the string loading needs, and installs a message filter hook that turns F1 in
 * a dialog into a posted HelpMessage. Both modes come back to the same cleanup, which undoes the
 * pen registration and the hook.
 */
#include <cstring>

#include "display/display.h"
#include "dismissal.h"
#include "password/password.h"
#include "resources/scrncore.h"
#include "settings/config_dialog.h"
#include "settings/settings.h"
#include "shell.h"
#include "shell_strings.h"

HINSTANCE AppInstance;
HWND SaverWindow;
UINT HelpMessage;
static HOOKPROC HelpHookInstance;
HHOOK PrevFilterHook;

// Taking the array by reference lets the compiler deduce its size, so the whole buffer is cleared;
// a plain pointer would not compile.
template <size_t Size>
static void ClearText(char (&text)[Size]) {
    std::memset(text, 0, Size);
}

void ResetProgramState() {
    ResetDisplayState();
    ResetSettingsState();
    ResetPasswordState();
    ResetShellState();
}

void ResetShellState() {
    AppInstance = nullptr;
    SaverWindow = nullptr;
    HelpMessage = 0;
    HelpHookInstance = nullptr;
    PrevFilterHook = nullptr;
    ClearText(SaverName);
    ClearText(PWProtectedKey);
    ClearText(ControlIniFile);
    ClearText(PasswordSection);
    ClearText(PasswordKey);
    ClearText(MismatchText);
    ClearText(ChangePasswordCaption);
    ClearText(WrongOldPasswordText);
    ClearText(HelpMessageName);
    ClearText(NoHelpMemoryText);
    ClearText(PasswordHelpFile);
    ClearText(SettingsNotSavedText);
    ClearText(PasswordNotSavedText);
    MouseAnchorSet = 0;
    MouseAnchor = POINT{};
    Dismissing = 0;
}

typedef BOOL(WINAPI* RegisterPenAppProc)(WORD flags, BOOL registerApp);
#define PEN_REGISTER_FLAGS 1

// Compares the whole command line, ignoring case: "/S" runs the saver, but an empty line,
// "/c:1234" or "/s" with a trailing blank all end as MODE_CONFIGURE_UNOWNED.
RunMode ModeFromCommandLine(LPCSTR commandLine) {
    static const LPCSTR saverWords[] = {"/s", "-s", "s"};
    static const LPCSTR configureWords[] = {"/c", "-c", "c"};
    for (LPCSTR word : saverWords)
        if (lstrcmpi(commandLine, word) == 0) return MODE_SAVER;
    for (LPCSTR word : configureWords)
        if (lstrcmpi(commandLine, word) == 0) return MODE_CONFIGURE_OWNED;
    return MODE_CONFIGURE_UNOWNED;
}

int CreateSaverWindow(HINSTANCE instance, HINSTANCE previousInstance, int, LPSTR) {
    if (previousInstance) return 0;
    WNDCLASS wc = {};
    wc.style = SAVER_CLASS_STYLE;
    wc.lpfnWndProc = SCREENSAVERPROC;
    wc.hInstance = instance;
    wc.hIcon = LoadIcon(instance, MAKEINTRESOURCE(IDI_SAVER));
    // DefaultSaverProc hides the pointer on WM_SETCURSOR and then calls DefWindowProc, which would
    // put a class cursor back if there were one.
    wc.hCursor = nullptr;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = SAVER_CLASS_NAME;
    if (!RegisterClass(&wc)) return 0;
    int width = GetSystemMetrics(SM_CXSCREEN);
    int height = GetSystemMetrics(SM_CYSCREEN);
    // SaverWindow is assigned only when the call returns, so handlers of messages sent during
    // creation must use their own hwnd.
    SaverWindow = CreateWindowEx(WS_EX_TOPMOST, SAVER_CLASS_NAME, "", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr,
                                 nullptr, instance, nullptr);
    return SaverWindow ? 1 : 0;
}

// There is no class to register; a zero result would make RunConfigureDialog skip the dialog.
int RegisterConfigClasses(HINSTANCE) { return 1; }

// Returns 0 only when no procedure instance could be made. Otherwise it returns 1 however the
// dialog ended, and WinMain uses that as the exit code.
int RunConfigureDialog(HINSTANCE instance, WORD useActiveOwner) {
    DLGPROC procedure = MakeProcInstance(SCREENSAVERCONFIGUREDIALOG, instance);
    if (!procedure) return 0;
    HWND owner = useActiveOwner == 1 ? GetActiveWindow() : nullptr;
    if (RegisterConfigClasses(instance)) {
        SaverWindow = nullptr;
        DialogBox(instance, MAKEINTRESOURCE(DLG_CONFIGURE), owner, procedure);
    }
    FreeProcInstance(procedure);
    return 1;
}

// Negative codes must be passed along the hook chain. Code 0 is a dialog's message, and positive
// codes, such as a menu's, go through untouched. Returning 1 swallows the key, so the control
// never sees F1.
LRESULT CALLBACK HELPMESSAGEFILTERHOOKFUNCTION(int code, WPARAM wParam, LPARAM lParam) {
    if (code < 0) return DefHookProc(code, wParam, lParam, &PrevFilterHook);
    if (code > 0) return 0;
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    if (msg->message != WM_KEYDOWN || msg->wParam != VK_F1) return DefHookProc(code, wParam, lParam, &PrevFilterHook);
    // Climb from the control to the dialog that holds it. A key without a window has no dialog to
    // tell; it is still taken.
    HWND w = msg->hwnd;
    if (!w) return 1;
    // The climb ends at the first window without WS_CHILD: from the edit field of a combo box it
    // goes to the combo box and then to the dialog.
    while (GetWindowLong(w, GWL_STYLE) & WS_CHILD) {
        HWND parent = reinterpret_cast<HWND>(GetWindowWord(w, GWW_HWNDPARENT));
        // Keeps w non-null, since PostMessage with a null window would post to the thread's queue
        // and reach no dialog.
        if (!parent) break;
        w = parent;
    }
    PostMessage(w, HelpMessage, 0, 0);
    return 1;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand) {
    AppInstance = instance;
    HMODULE penModule = reinterpret_cast<HMODULE>(static_cast<UINT_PTR>(GetSystemMetrics(SM_PENWINDOWS)));
    // Looked up by name at run time, so the program also starts where pen support is absent; a
    // null pointer skips both the registration and its undoing.
    FARPROC penEntry = penModule ? GetProcAddress(penModule, "RegisterPenApp") : nullptr;
    auto registerPenApp = reinterpret_cast<RegisterPenAppProc>(reinterpret_cast<void*>(penEntry));
    if (registerPenApp) registerPenApp(PEN_REGISTER_FLAGS, TRUE);
    LoadString(AppInstance, IDS_HELP_MESSAGE_NAME, HelpMessageName, sizeof HelpMessageName);
    // Zero means that registration failed; the hook is then neither installed here nor removed at
    // the end.
    HelpMessage = RegisterWindowMessage(HelpMessageName);
    if (HelpMessage) {
        HelpHookInstance = MakeProcInstance(HELPMESSAGEFILTERHOOKFUNCTION, AppInstance);
        PrevFilterHook = SetWindowsHook(WH_MSGFILTER, HelpHookInstance);
    }

    int result = 0;
    RunMode mode = ModeFromCommandLine(commandLine);
    if (mode == MODE_SAVER) {
        if (CreateSaverWindow(instance, previousInstance, showCommand, commandLine)) {
            MSG msg;
            while (GetMessage(&msg, nullptr, 0, 0)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
            // The loop ends on WM_QUIT, whose wParam is the value given to PostQuitMessage, 0 from
            // DefaultSaverProc. If the window could not be created, result keeps its 0.
            result = static_cast<int>(msg.wParam);
        }
    } else {
        result = RunConfigureDialog(instance, mode == MODE_CONFIGURE_OWNED ? 1 : 0);
    }

    if (registerPenApp) registerPenApp(PEN_REGISTER_FLAGS, FALSE);
    if (HelpMessage) {
        // The hook must be removed before its procedure instance is freed, or Windows could still
        // call through it.
        UnhookWindowsHook(WH_MSGFILTER, HelpHookInstance);
        FreeProcInstance(HelpHookInstance);
    }
    return result;
}
