// dialog-geometry-probe: where the platform's dialog manager puts the program's dialogs and how it
// sizes message boxes, one line each, so that our runtime (built here on its headless screen) and
// Windows' own code (the MinGW build under Wine) can be compared line for line:
//   dialog NAME owner=none|X,Y window=L,T,R,B client=L,T,R,B
//   msgbox NAME owner=none|X,Y window=L,T,R,B text=W,H lines=N
// The owner is a captioned top-level window whose client area's top-left is at X,Y; the
// rectangles are on the screen. A message box's text is its
// static (id 0xFFFF); its lines are that static's height in lines of its font.
//   dialog-geometry-probe --width W --height H     (the screen's size; our runtime only)
#include "windows_api.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "resources/scrncore.h"

#ifndef _WIN32
#include <filesystem>

#include "headless/headless_backend.h"
#include "runtime/runtime.h"
#endif

namespace {

HINSTANCE Instance = nullptr;
constexpr int kMessageTextId = 0xFFFF;
constexpr char kOwnerClass[] = "DialogGeometryOwner";

struct DialogCase {
    const char* name;
    int id;
};
constexpr DialogCase kDialogs[] = {
    {"configure", DLG_CONFIGURE},
    {"password-prompt", DLG_PASSWORD_PROMPT},
    {"invalid-password", DLG_INVALID_PASSWORD},
    {"change-password", DLG_CHANGE_PASSWORD},
};

struct MessageCase {
    const char* name;
    const char* text;
    UINT type;
};
constexpr MessageCase kMessages[] = {
    {"short", "Short.", MB_OK},
    {"mismatch", "The values for New Password and Retype New Password do not match.\n\nTry again.",
     MB_OK | MB_ICONEXCLAMATION},
    {"wrong-old", "The value for Old Password is not correct.\n\nCheck your screen-saver password, and then try again.",
     MB_OK | MB_ICONEXCLAMATION},
    {"long-word",
     "A path: C:\\AFolderWhoseNameIsMuchWiderThanAnyMessageBoxMayGrow\\AndThenASecondOneAsLong.ini then short words.",
     MB_OK},
    {"three-buttons", "Short.", MB_ABORTRETRYIGNORE},
    {"many-lines", "One\nTwo\nThree\nFour\nFive", MB_YESNOCANCEL | MB_ICONQUESTION},
};

struct OwnerCase {
    int left, top;
};
// None, and one at the screen's corner, so that every dialog it owns stays clear of the edges of a
// 640x480 screen, where Windows and our runtime keep windows differently.
constexpr OwnerCase kOwners[] = {{-1, -1}, {0, 0}};

void PrintOwner(HWND owner) {
    POINT origin{0, 0};
    if (!owner) {
        std::printf(" owner=none");
        return;
    }
    ClientToScreen(owner, &origin);
    std::printf(" owner=%ld,%ld", static_cast<long>(origin.x), static_cast<long>(origin.y));
}

HWND MakeOwner(const OwnerCase& owner) {
    if (owner.left < 0) return nullptr;
    HWND hwnd = CreateWindowEx(0, kOwnerClass, "Owner", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, owner.left, owner.top,
                             320, 240, nullptr, nullptr, Instance, nullptr);
    if (!hwnd) {
        std::fprintf(stderr, "dialog-geometry-probe: cannot make the owner window\n");
        std::exit(1);
    }
    return hwnd;
}

INT_PTR CALLBACK QuietDialog(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

void ProbeDialog(const DialogCase& d, const OwnerCase& o) {
    HWND owner = MakeOwner(o);
    HWND dialog = CreateDialog(Instance, MAKEINTRESOURCE(d.id), owner, QuietDialog);
    if (!dialog) {
        std::fprintf(stderr, "dialog-geometry-probe: cannot make dialog %s\n", d.name);
        std::exit(1);
    }
    RECT window, client;
    GetWindowRect(dialog, &window);
    GetClientRect(dialog, &client);
    POINT origin{0, 0};
    ClientToScreen(dialog, &origin);
    std::printf("dialog %s", d.name);
    PrintOwner(owner);
    std::printf(" window=%ld,%ld,%ld,%ld client=%ld,%ld,%ld,%ld\n", static_cast<long>(window.left),
                static_cast<long>(window.top), static_cast<long>(window.right), static_cast<long>(window.bottom),
                static_cast<long>(origin.x), static_cast<long>(origin.y), static_cast<long>(origin.x + client.right),
                static_cast<long>(origin.y + client.bottom));
    DestroyWindow(dialog);
    if (owner) DestroyWindow(owner);
}

// Measured from inside the box's modal loop, then the box is closed.
std::string Measured;

void CALLBACK MeasureBox(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    HWND box = GetActiveWindow();
    HWND text = box ? GetDlgItem(box, kMessageTextId) : nullptr;
    if (!text) {
        Measured = "no box";
        if (box) PostMessage(box, WM_CLOSE, 0, 0);
        return;
    }
    RECT window, textRect;
    GetWindowRect(box, &window);
    GetWindowRect(text, &textRect);
    HDC dc = GetDC(text);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(text, WM_GETFONT, 0, 0)));
    TEXTMETRIC metrics;
    GetTextMetrics(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(text, dc);
    const long textHeight = textRect.bottom - textRect.top;
    char line[200];
    std::snprintf(line, sizeof line, " window=%ld,%ld,%ld,%ld text=%ld,%ld lines=%ld", static_cast<long>(window.left),
                  static_cast<long>(window.top), static_cast<long>(window.right), static_cast<long>(window.bottom),
                  static_cast<long>(textRect.right - textRect.left), textHeight,
                  metrics.tmHeight > 0 ? textHeight / metrics.tmHeight : 0L);
    Measured = line;
    // The default button closes every box.
    PostMessage(box, WM_COMMAND, LOWORD(SendMessage(box, DM_GETDEFID, 0, 0)), 0);
}

void ProbeMessageBox(const MessageCase& m, const OwnerCase& o) {
    HWND owner = MakeOwner(o);
    Measured = "no measure";
    SetTimer(nullptr, 0, 50, MeasureBox);
    MessageBox(owner, m.text, "Geometry probe", m.type);
    std::printf("msgbox %s", m.name);
    PrintOwner(owner);
    std::printf("%s\n", Measured.c_str());
    if (owner) DestroyWindow(owner);
}

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, message, wParam, lParam);
}

int Probe() {
    WNDCLASS wc = {};
    wc.lpfnWndProc = OwnerProc;
    wc.hInstance = Instance;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = kOwnerClass;
    if (!RegisterClass(&wc)) {
        std::fprintf(stderr, "dialog-geometry-probe: cannot register the owner's class\n");
        return 1;
    }
    std::printf("screen=%d,%d\n", GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    for (const OwnerCase& o : kOwners) {
        for (const DialogCase& d : kDialogs) ProbeDialog(d, o);
        for (const MessageCase& m : kMessages) ProbeMessageBox(m, o);
    }
    return 0;
}

}  // namespace

#ifdef _WIN32
int main() {
    Instance = GetModuleHandle(nullptr);
    return Probe();
}
#else
int main(int argc, char** argv) {
    if (argc != 5 || std::strcmp(argv[1], "--width") != 0 || std::strcmp(argv[3], "--height") != 0) {
        std::fprintf(stderr, "usage: dialog-geometry-probe --width W --height H\n");
        return 2;
    }
    starlume::HeadlessBackend backend(std::atoi(argv[2]), std::atoi(argv[4]));
    starlume::Runtime runtime(backend, std::filesystem::temp_directory_path());
    Instance = runtime.instance();
    return Probe();
}
#endif
