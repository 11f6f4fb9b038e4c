// Tells wine_monitors_test.sh, from Win32's side, the monitors and what covers them:
//   "monitor primary=0|1 rect=L,T,R,B"   each monitor, as Win32 enumerates it
//   "other rect=L,T,R,B"                 each monitor that the shim's OtherMonitorRects gives
//   "window class=C topmost=0|1 owner=O rect=L,T,R,B"
//                                        each visible top-level window of the saver's class or of
//                                        the covers' class; O is the owner's class, or "none"
#include <cstdio>
#include <string>

#include "shell/shell.h"

namespace {

std::string Rect(const RECT& r) {
    char text[64];
    std::snprintf(text, sizeof text, "%ld,%ld,%ld,%ld", r.left, r.top, r.right, r.bottom);
    return text;
}

BOOL CALLBACK ReportMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM) {
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    GetMonitorInfoA(monitor, &info);
    std::printf("monitor primary=%d rect=%s\n", (info.dwFlags & MONITORINFOF_PRIMARY) ? 1 : 0, Rect(info.rcMonitor).c_str());
    return TRUE;
}

BOOL CALLBACK ReportWindow(HWND hwnd, LPARAM) {
    char name[64] = {};
    GetClassNameA(hwnd, name, sizeof name);
    if ((lstrcmpiA(name, SAVER_CLASS_NAME) != 0 && lstrcmpiA(name, MONITOR_COVER_CLASS_NAME) != 0) || !IsWindowVisible(hwnd)) return TRUE;
    char owner[64] = "none";
    if (HWND o = GetWindow(hwnd, GW_OWNER)) GetClassNameA(o, owner, sizeof owner);
    RECT r;
    GetWindowRect(hwnd, &r);
    const bool topmost = GetWindowLongPtrA(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST;
    std::printf("window class=%s topmost=%d owner=%s rect=%s\n", name, topmost ? 1 : 0, owner, Rect(r).c_str());
    return TRUE;
}

}  // namespace

int main() {
    EnumDisplayMonitors(nullptr, nullptr, ReportMonitor, 0);
    for (const RECT& r : OtherMonitorRects()) std::printf("other rect=%s\n", Rect(r).c_str());
    EnumWindows(ReportWindow, 0);
    return 0;
}
