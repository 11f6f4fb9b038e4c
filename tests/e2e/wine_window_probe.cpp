// Tells wine_saver_test.sh, from Win32's side, which saver windows exist: one line per visible
// top-level window of the saver's class, "topmost=0|1 rect=L,T,R,B", then "windows=N".
#include <cstdio>

#include "shell/shell.h"

namespace {

int Found = 0;

BOOL CALLBACK Report(HWND hwnd, LPARAM) {
    char name[64] = {};
    GetClassNameA(hwnd, name, sizeof name);
    if (lstrcmpi(name, SAVER_CLASS_NAME) != 0 || !IsWindowVisible(hwnd)) return TRUE;
    RECT r;
    GetWindowRect(hwnd, &r);
    const bool topmost = GetWindowLongPtrA(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST;
    std::printf("topmost=%d rect=%ld,%ld,%ld,%ld\n", topmost ? 1 : 0, r.left, r.top, r.right, r.bottom);
    ++Found;
    return TRUE;
}

}  // namespace

int main() {
    EnumWindows(Report, 0);
    std::printf("windows=%d\n", Found);
    return 0;
}
