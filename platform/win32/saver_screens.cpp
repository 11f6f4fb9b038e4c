// Where the saver window goes on today's Windows: inside the settings page's preview window, or
// full screen on the primary monitor with every other monitor covered (host_screens.h).
#include "win16_shim.h"

#include <windowsx.h>

#include "shell/shell.h"

// Win32's own, under the wrappers that this file defines.
#undef GetDC
#undef ReleaseDC

namespace {

HWND PreviewParent;
HWND PreviewWindow;
WNDPROC SaverProcedure;  // the saver class's procedure, under the preview's

bool IsSaverClass(LPCSTR className) {
    return !IS_INTRESOURCE(className) && lstrcmpiA(className, SAVER_CLASS_NAME) == 0;
}

// The preview hands the saver's procedure only the messages of the display's own life (its
// creation has passed before this procedure is in place); input and activation go to
// DefWindowProc, so nothing the user does over the settings page ends the preview.
LRESULT CALLBACK PreviewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_TIMER:
    case WM_DESTROY:
        return CallWindowProcA(SaverProcedure, hwnd, message, wParam, lParam);
    case WM_ERASEBKGND: {
        // On the device context that the frames are drawn on.
        HDC dc = ScreenGetDC(hwnd);
        const LRESULT erased = CallWindowProcA(SaverProcedure, hwnd, message, reinterpret_cast<WPARAM>(dc), lParam);
        ScreenReleaseDC(hwnd, dc);
        return erased;
    }
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// A parent whose program ended without destroying it may take the preview with it unannounced
// (as under Wine): a quarter of a second after the parent has gone, so has the preview.
constexpr UINT kParentCheckMs = 250;

void CALLBACK CheckPreviewParent(HWND, UINT, UINT_PTR, DWORD) {
    if (IsWindow(PreviewParent)) return;
    if (IsWindow(PreviewWindow))
        DestroyWindow(PreviewWindow);
    else
        PostQuitMessage(0);
}

// Made hidden and shown once its procedure is in place, so that no message reaches the saver's
// procedure in between. It tells its parent nothing: the parent's program need not answer.
HWND CreatePreviewWindow(LPCSTR className, LPCSTR title, int x, int y, int width, int height, HINSTANCE instance,
                         LPVOID param) {
    HWND preview = CreateWindowExA(WS_EX_NOPARENTNOTIFY, className, title, WS_CHILD, x, y, width, height, PreviewParent,
                                   nullptr, instance, param);
    if (!preview) return nullptr;
    PreviewWindow = preview;
    SaverProcedure =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrA(preview, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PreviewProc)));
    ShowWindow(preview, SW_SHOWNA);
    SetTimer(nullptr, 0, kParentCheckMs, CheckPreviewParent);
    return preview;
}

// A cover never becomes active, so the saver window keeps the focus and the keys; the cover's
// clicks and moves are the saver window's own, at the same place on the desktop.
LRESULT CALLBACK CoverProc(HWND cover, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND saver = GetWindow(cover, GW_OWNER);
    switch (message) {
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_SETCURSOR:
        SetCursor(nullptr);
        return TRUE;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
        POINT at = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        MapWindowPoints(cover, saver, &at, 1);
        return SendMessageA(saver, message, wParam, MAKELPARAM(at.x, at.y));
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        return SendMessageA(saver, message, wParam, lParam);
    }
    return DefWindowProcA(cover, message, wParam, lParam);
}

ATOM RegisterCoverClass(HINSTANCE instance) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = CoverProc;
    wc.hInstance = instance;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = MONITOR_COVER_CLASS_NAME;
    return RegisterClassA(&wc);
}

// Owned by the saver window, the covers go with it. One that cannot be made leaves its monitor
// showing; the saver runs on.
void CoverOtherMonitors(HWND saver, HINSTANCE instance) {
    static const ATOM coverClass = RegisterCoverClass(instance);
    if (!coverClass) return;
    for (const RECT& r : OtherMonitorRects()) {
        HWND cover = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, MONITOR_COVER_CLASS_NAME, "",
                                     WS_POPUP, r.left, r.top, r.right - r.left, r.bottom - r.top, saver, nullptr,
                                     instance, nullptr);
        if (cover) ShowWindow(cover, SW_SHOWNA);
    }
}

BOOL CALLBACK AddOtherMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM found) {
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    if (GetMonitorInfoA(monitor, &info) && !(info.dwFlags & MONITORINFOF_PRIMARY))
        reinterpret_cast<std::vector<RECT>*>(found)->push_back(info.rcMonitor);
    return TRUE;
}

}  // namespace

void SetPreviewParent(HWND parent) { PreviewParent = parent; }

int ScreenGetSystemMetrics(int index) {
    RECT client;
    if (PreviewParent && (index == SM_CXSCREEN || index == SM_CYSCREEN) && GetClientRect(PreviewParent, &client))
        return index == SM_CXSCREEN ? client.right : client.bottom;
    return (GetSystemMetrics)(index);  // in parentheses: Win32's own
}

// The parent's children are not clipped away: the preview is one of them.
HDC ScreenGetDC(HWND hwnd) {
    if (hwnd && hwnd == PreviewWindow) return GetDCEx(PreviewParent, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS);
    return GetDC(hwnd);
}

int ScreenReleaseDC(HWND hwnd, HDC dc) {
    return ReleaseDC(hwnd && hwnd == PreviewWindow ? PreviewParent : hwnd, dc);
}

BOOL ScreenSndPlaySound(LPCSTR sound, UINT flags) { return PreviewParent ? FALSE : sndPlaySoundA(sound, flags); }

HWND ScreenCreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width,
                         int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    if (!IsSaverClass(className))
        return CreateWindowExA(exStyle, className, title, style, x, y, width, height, parent, menu, instance, param);
    if (PreviewParent) return CreatePreviewWindow(className, title, x, y, width, height, instance, param);
    HWND saver = CreateWindowExA(exStyle, className, title, style, x, y, width, height, parent, menu, instance, param);
    if (saver) CoverOtherMonitors(saver, instance);
    return saver;
}

std::vector<RECT> OtherMonitorRects() {
    std::vector<RECT> found;
    EnumDisplayMonitors(nullptr, nullptr, AddOtherMonitor, reinterpret_cast<LPARAM>(&found));
    return found;
}
