/*
 * Keeps registered classes and live windows in the runtime's WindowManager and builds the Win32
 * window calls on it. SendMessage calls the window's procedure directly on the caller's stack, so
 * a procedure may destroy windows or move focus before the call returns. Code that goes on after a
 * send therefore works from the handle, not from a Window pointer. Creation adds the record, sends
 * its messages and then shows the window; destruction sends its messages first and drops the
 * record last.
 */
#include "window.h"

#include <algorithm>
#include <strings.h>

#include "runtime.h"
#include "winapi.h"

namespace starlume {

namespace {
// A null name matches nothing, so looking one up fails like an unknown class.
bool SameName(const std::string& a, LPCSTR b) { return b && strcasecmp(a.c_str(), b) == 0; }
}  // namespace

// Returns 0 when the name or procedure is missing, or when the name is taken in any letter case.
// The unique_ptr keeps the class at one address while the vector grows, which the windows'
// windowClass pointers rely on.
ATOM WindowManager::register_class(const WNDCLASS& wc) {
    if (!wc.lpszClassName || !wc.lpfnWndProc || find_class(wc.lpszClassName)) return 0;
    auto cls = std::make_unique<WindowClass>();
    cls->name = wc.lpszClassName;
    cls->procedure = wc.lpfnWndProc;
    cls->style = wc.style;
    cls->instance = wc.hInstance;
    cls->icon = wc.hIcon;
    cls->cursor = wc.hCursor;
    cls->background = wc.hbrBackground;
    classes_.push_back(std::move(cls));
    // The class is already in the list, so the first one registered gets 0xC001.
    return static_cast<ATOM>(0xC000 + classes_.size());
}

bool WindowManager::unregister_class(LPCSTR name) {
    auto it = std::find_if(classes_.begin(), classes_.end(), [&](auto& c) { return SameName(c->name, name); });
    if (it == classes_.end()) return false;
    // Windows hold a plain pointer to their class and DefWindowProc reads its brush and cursor, so
    // erasing a class in use would leave that pointer dangling.
    bool inUse = std::any_of(windows_.begin(), windows_.end(), [&](auto& w) { return w->windowClass == it->get(); });
    if (inUse) return false;
    classes_.erase(it);
    return true;
}

const WindowClass* WindowManager::find_class(LPCSTR name) const {
    for (auto& c : classes_)
        if (SameName(c->name, name)) return c.get();
    return nullptr;
}

// The reference stays good until remove() frees the window, even when others are added. Handles
// run 0x100, 0x102 and so on and are not handed out again after a removal, so an old handle finds
// nothing.
Window& WindowManager::add(const WindowClass& cls, DWORD exStyle, DWORD style, const RECT& rect, HWND parent,
                           HINSTANCE instance, LPCSTR title) {
    auto w = std::make_unique<Window>();
    w->handle = reinterpret_cast<HWND>(nextHandle_);
    nextHandle_ += 2;
    w->procedure = cls.procedure;
    w->windowClass = &cls;
    w->style = style;
    w->exStyle = exStyle;
    w->rect = rect;
    w->parent = parent;
    w->instance = instance;
    w->title = title ? title : "";
    windows_.push_back(std::move(w));
    return *windows_.back();
}

// Focus and activation are dropped without any message, since the window can no longer receive
// one.
void WindowManager::remove(HWND hwnd) {
    std::erase_if(windows_, [&](auto& w) { return w->handle == hwnd; });
    if (focus == hwnd) focus = nullptr;
    if (active == hwnd) active = nullptr;
}

Window* WindowManager::find(HWND hwnd) {
    for (auto& w : windows_)
        if (w->handle == hwnd) return w.get();
    return nullptr;
}

// Leaves needsPaint set: the same window comes back until BeginPaint clears the flag.
Window* WindowManager::first_needing_paint() {
    for (auto& w : windows_)
        if (w->needsPaint && (w->style & WS_VISIBLE)) return w.get();
    return nullptr;
}

Window* WindowManager::top_level_at(POINT point) {
    auto topmost = [](const Window* w) { return (w->exStyle & WS_EX_TOPMOST) != 0; };
    Window* found = nullptr;
    for (auto& w : windows_) {  // oldest first
        const RECT& r = w->rect;
        // The right and bottom edges lie outside: a window from 0 to 100 holds 99 but not 100.
        bool under = (w->style & WS_VISIBLE) && !(w->style & WS_CHILD) && point.x >= r.left && point.x < r.right &&
                     point.y >= r.top && point.y < r.bottom;
        // A later window replaces the one found unless that would put an ordinary window over a
        // topmost one. With topmost A made before ordinary B, A stays; if both are topmost, B
        // wins.
        if (under && !(found && topmost(found) && !topmost(w.get()))) found = w.get();
    }
    return found;
}

}  // namespace starlume

using starlume::Runtime;
using starlume::Window;

void starlume::Activate(HWND hwnd) {
    auto& windows = Runtime::current().windows();
    if (windows.active == hwnd) return;
    // Set before the messages go out, so a nested call for the same window returns at once.
    windows.active = hwnd;
    SendMessage(hwnd, WM_ACTIVATEAPP, TRUE, 0);
    SendMessage(hwnd, WM_NCACTIVATE, TRUE, 0);
    SendMessage(hwnd, WM_ACTIVATE, WA_ACTIVE, 0);
    SetFocus(hwnd);
}

void starlume::Deactivate(HWND hwnd, Deactivation how) {
    auto& windows = Runtime::current().windows();
    if (windows.active != hwnd) return;
    // The question is asked in both modes, but the answer counts only for MayRefuse.
    bool letsGo = SendMessage(hwnd, WM_NCACTIVATE, FALSE, 0) != FALSE;
    if (!letsGo && how == Deactivation::MayRefuse) return;
    SendMessage(hwnd, WM_ACTIVATE, WA_INACTIVE, 0);
    SendMessage(hwnd, WM_ACTIVATEAPP, FALSE, 0);
    // A handler may have activated another window meanwhile, and that one must stay active.
    if (windows.active == hwnd) windows.active = nullptr;
}

ATOM RegisterClass(const WNDCLASS* wc) { return wc ? Runtime::current().windows().register_class(*wc) : 0; }

BOOL UnregisterClass(LPCSTR className, HINSTANCE) { return Runtime::current().windows().unregister_class(className); }

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width, int height,
                    HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    Runtime& rt = Runtime::current();
    const starlume::WindowClass* cls = rt.windows().find_class(className);
    if (!cls || !rt.backend().has_screen()) return nullptr;
    // A negative size becomes empty: x 10 with width -5 gives left and right both 10.
    RECT rect{x, y, x + std::max(width, 0), y + std::max(height, 0)};
    // Added hidden even if WS_VISIBLE was asked for, because ShowWindow asks for painting and
    // activates only when a window goes from hidden to visible. The CREATESTRUCT still carries the
    // full style.
    Window& w = rt.windows().add(*cls, exStyle, style & ~WS_VISIBLE, rect, parent, instance, title);
    HWND hwnd = w.handle;

    CREATESTRUCT cs{param, instance, menu, parent, height, width, y, x, static_cast<LONG>(style), title, className,
                    exStyle};
    // A window destroyed by its own WM_NCCREATE handler also ends here, as sending to a missing
    // window gives 0.
    if (!SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) ||
        SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    if ((style & WS_VISIBLE) && IsWindow(hwnd)) ShowWindow(hwnd, SW_SHOW);
    return IsWindow(hwnd) ? hwnd : nullptr;
}

// The result tells whether the window was visible before, not whether the call worked. Commands
// other than SW_HIDE all show it alike.
BOOL ShowWindow(HWND hwnd, int showCommand) {
    Runtime& rt = Runtime::current();
    Window* w = rt.windows().find(hwnd);
    if (!w) return FALSE;
    bool wasVisible = (w->style & WS_VISIBLE) != 0;
    if (showCommand == SW_HIDE) {
        if (!wasVisible) return FALSE;
        w->style &= ~WS_VISIBLE;
        if (!(w->style & WS_CHILD)) rt.backend().window_hidden(hwnd);
        starlume::Deactivate(hwnd, starlume::Deactivation::Always);  // out of sight it cannot stay active
        return TRUE;
    }
    if (wasVisible) return TRUE;
    w->style |= WS_VISIBLE;
    w->needsPaint = w->needsErase = true;
    if (!(w->style & WS_CHILD)) rt.backend().window_shown(hwnd, w->rect, (w->exStyle & WS_EX_TOPMOST) != 0);
    // Comes last because its messages may destroy the window, after which w must not be used.
    if (!(w->style & WS_CHILD)) starlume::Activate(hwnd);
    return FALSE;
}

BOOL DestroyWindow(HWND hwnd) {
    Runtime& rt = Runtime::current();
    Window* w = rt.windows().find(hwnd);
    if (!w) return FALSE;
    if (w->style & WS_VISIBLE) {
        w->style &= ~WS_VISIBLE;
        if (!(w->style & WS_CHILD)) rt.backend().window_hidden(hwnd);
    }
    // Cleared directly, so a window being destroyed gets no deactivation messages and cannot
    // refuse.
    if (rt.windows().active == hwnd) rt.windows().active = nullptr;
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    SendMessage(hwnd, WM_NCDESTROY, 0, 0);
    // Done after the messages, so that timers set and messages posted by those handlers go too.
    rt.timers().kill_all(hwnd);
    rt.queue().remove_for(hwnd);
    rt.windows().remove(hwnd);
    return TRUE;
}

BOOL IsWindow(HWND hwnd) { return Runtime::current().windows().find(hwnd) != nullptr; }

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = Runtime::current().windows().find(hwnd);
    return w ? w->procedure(hwnd, message, wParam, lParam) : 0;
}

// A null handle is accepted and queued; only a handle that names no window is refused.
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Runtime& rt = Runtime::current();
    if (hwnd && !rt.windows().find(hwnd)) return FALSE;
    MSG msg{hwnd, message, wParam, lParam, static_cast<DWORD>(rt.backend().now_ms()), {}};
    rt.queue().post(msg);
    return TRUE;
}

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM) {
    Runtime& rt = Runtime::current();
    Window* w = rt.windows().find(hwnd);
    if (!w) return 0;
    switch (message) {
    case WM_NCCREATE:
        return TRUE;
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits are masked off, so 0xF063 still counts as SC_CLOSE (0xF060). Posting
        // lets the current handler finish before the window closes.
        if ((wParam & 0xFFF0) == SC_CLOSE) PostMessage(hwnd, WM_CLOSE, 0, 0);
        return 0;
    // Even with nothing to draw, BeginPaint must run, or the window would go on asking for paint.
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: {
        HBRUSH brush = w->windowClass->background;
        // Answering 0 makes BeginPaint set fErase, which leaves the erasing to the painter.
        if (!brush) return 0;
        RECT client;
        GetClientRect(hwnd, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
        return 1;
    }
    case WM_SETCURSOR:
        if (w->windowClass->cursor) SetCursor(w->windowClass->cursor);
        return FALSE;
    case WM_NCACTIVATE:
        return TRUE;
    default:
        return 0;
    }
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
    Window* w = Runtime::current().windows().find(hwnd);
    if (!w || !paint) return nullptr;
    paint->hdc = GetDC(hwnd);
    GetClientRect(hwnd, &paint->rcPaint);
    paint->fErase = FALSE;
    // Both flags are cleared before the erase message, so a request raised by its handler is kept
    // and w is not touched afterwards.
    w->needsPaint = false;
    if (w->needsErase) {
        w->needsErase = false;
        paint->fErase = !SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0);
    }
    return paint->hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) { return paint && ReleaseDC(hwnd, paint->hdc); }

// The client area is the whole window moved to the origin: a rect from (100, 50) to (420, 290)
// gives 0, 0, 320, 240.
BOOL GetClientRect(HWND hwnd, LPRECT rect) {
    Window* w = Runtime::current().windows().find(hwnd);
    if (!w || !rect) return FALSE;
    *rect = RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
    return TRUE;
}

LONG GetWindowLong(HWND hwnd, int index) {
    Window* w = Runtime::current().windows().find(hwnd);
    if (!w) return 0;
    if (index == GWL_STYLE) return static_cast<LONG>(w->style);
    if (index == GWL_EXSTYLE) return static_cast<LONG>(w->exStyle);
    return 0;
}

UINT_PTR GetWindowWord(HWND hwnd, int index) {
    Window* w = Runtime::current().windows().find(hwnd);
    if (!w) return 0;
    if (index == GWW_HWNDPARENT) return reinterpret_cast<UINT_PTR>(w->parent);
    if (index == GWW_HINSTANCE) return reinterpret_cast<UINT_PTR>(w->instance);
    return 0;
}

HWND SetFocus(HWND hwnd) {
    auto& windows = Runtime::current().windows();
    HWND previous = windows.focus;
    if (hwnd && !windows.find(hwnd)) return nullptr;
    if (previous == hwnd) return previous;
    // Stored before the messages, so GetFocus inside either handler already gives the new window.
    // The loser is told who gains the focus, and the gainer who lost it.
    windows.focus = hwnd;
    if (previous) SendMessage(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    if (hwnd) SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    return previous;
}

HWND GetFocus() { return Runtime::current().windows().focus; }
HWND GetActiveWindow() { return Runtime::current().windows().active; }

int GetSystemMetrics(int index) {
    auto& backend = Runtime::current().backend();
    switch (index) {
    case SM_CXSCREEN:
        return backend.screen_width();
    case SM_CYSCREEN:
        return backend.screen_height();
    default:
        return 0;  // SM_PENWINDOWS among them: there is no pen extension
    }
}
