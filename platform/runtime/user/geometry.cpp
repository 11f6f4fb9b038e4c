/*
 * Answers questions about where windows are, from the rectangles stored in each Window, which are
 * in screen coordinates. WindowAtPoint gathers the top-level candidates and lets Descend ask each
 * one, then its children, through WM_NCHITTEST; WindowFromPoint and the queue's mouse input rest
 * on it. The mapping functions share ClientOrigin, which turns a window into the screen point its
 * client coordinates count from. Since a hit test runs window procedures, the search keeps handles
 * and looks windows up as it reaches them.
 */
#include "geometry.h"

#include <vector>

#include "runtime/backend.h"
#include "runtime/gdi/icon.h"
#include "runtime/runtime.h"
#include "runtime/user/nonclient.h"
#include "runtime/user/window.h"
#include "runtime/winapi.h"

namespace starlume {

namespace {

// What one step of the search tells its caller: Transparent lets it go on to the next candidate,
// the other two end it with the target filled in.
enum class Found { Window, Transparent, Refused };

// Depth first: the window is asked before its children, and a child's result other than
// Transparent wins over the window's own.
Found Descend(HWND hwnd, POINT p, DisabledWindows disabled, PointTarget& target) {
    Window* w = Runtime::current().windows().find(hwnd);
    if (!w) return Found::Transparent;
    // Tested before any message goes out, so a disabled window is not asked for a hit code.
    if (!w->enabled_flag()) {
        if (disabled == DisabledWindows::AreSkipped) return Found::Transparent;
        target = PointTarget{w, HTERROR, true};
        return Found::Refused;
    }
    const LRESULT hit = SendMessage(hwnd, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y));
    // A window destroyed by its own hit test counts as transparent, and the search goes on below
    // it.
    if (hit == HTTRANSPARENT || !(w = Runtime::current().windows().find(hwnd))) return Found::Transparent;
    // Children are searched only when the point is in the client area; a hit on the frame or
    // caption belongs to the window itself.
    if (hit == HTCLIENT) {
        // The handles are collected first because a child's handler may create or destroy
        // siblings, which would upset a walk over w->children.
        std::vector<HWND> children;
        for (Window* c : w->children)
            if (c->visible_flag() && PtInRect(&c->rect, p)) children.push_back(c->handle);
        for (HWND child : children)
            if (Found found = Descend(child, p, disabled, target); found != Found::Transparent) return found;
    }
    target = PointTarget{w, hit, false};
    return Found::Window;
}

}  // namespace

// Without `top`, windows that have a surface of their own are left out; they are searched only
// when the caller names them.
PointTarget WindowAtPoint(POINT p, Window* top, DisabledWindows disabled) {
    std::vector<HWND> candidates;
    if (top) {
        if (WindowManager::is_shown(*top) && PtInRect(&top->rect, p)) candidates.push_back(top->handle);
    } else {
        for (Window* t : Runtime::current().windows().top_levels())
            if (t->visible_flag() && !t->ownSurface && PtInRect(&t->rect, p)) candidates.push_back(t->handle);
    }
    PointTarget target;
    for (HWND candidate : candidates)
        if (Descend(candidate, p, disabled, target) != Found::Transparent) return target;
    return PointTarget{};
}

}  // namespace starlume

using starlume::Runtime;
using starlume::Window;

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
    Window* w = Runtime::current().windows().find(hwnd);
    if (!w || !rect) return FALSE;
    *rect = w->rect;
    return TRUE;
}

// Stored in screen coordinates, returned from 0,0: a client area from 100,80 to 420,320 gives
// 0,0,320,240.
BOOL GetClientRect(HWND hwnd, LPRECT rect) {
    Window* w = Runtime::current().windows().find(hwnd);
    if (!w || !rect) return FALSE;
    *rect = RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
    return TRUE;
}

namespace {
// The screen point of a window's client area's top-left; the screen's own for none.
bool ClientOrigin(HWND hwnd, POINT& origin) {
    // A null handle stands for the screen, with origin 0,0. MapWindowPoints relies on that, while
    // ClientToScreen and ScreenToClient turn null away themselves.
    origin = POINT{0, 0};
    if (!hwnd) return true;
    Window* w = Runtime::current().windows().find(hwnd);
    if (!w) return false;
    origin = POINT{w->client.left, w->client.top};
    return true;
}
}  // namespace

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
    POINT origin;
    if (!point || !hwnd || !ClientOrigin(hwnd, origin)) return FALSE;
    *point = POINT{point->x + origin.x, point->y + origin.y};
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
    POINT origin;
    if (!point || !hwnd || !ClientOrigin(hwnd, origin)) return FALSE;
    *point = POINT{point->x - origin.x, point->y - origin.y};
    return TRUE;
}

// Shifts each point by the distance between the two origins: from a client area at 100,80 to one
// at 30,20 the shift is 70,60, so 5,5 becomes 75,65. The shift is returned with x in the low word
// and y in the high one. A result of 0 may mean an unknown window or two equal origins.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
    POINT a, b;
    if (!ClientOrigin(from, a) || !ClientOrigin(to, b)) return 0;
    const int dx = a.x - b.x, dy = a.y - b.y;
    for (UINT i = 0; points && i < count; ++i) points[i] = POINT{points[i].x + dx, points[i].y + dy};
    return MAKELONG(dx, dy);
}

// The menu argument has no effect on the result.
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL, DWORD exStyle) {
    if (!rect) return FALSE;
    *rect = starlume::WindowRectFor(style, exStyle, *rect);
    return TRUE;
}

BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) { return AdjustWindowRectEx(rect, style, menu, 0); }

// A disabled window is passed over, so the result may be the window beneath it or its parent.
HWND WindowFromPoint(POINT point) {
    Window* w = starlume::WindowAtPoint(point, nullptr, starlume::DisabledWindows::AreSkipped).window;
    return w ? w->handle : nullptr;
}

// Looks at direct children only and sends no hit test, so hidden, disabled and transparent
// children are found too. A point on the parent's frame or on no child gives the parent; one
// outside its window rectangle gives null.
HWND ChildWindowFromPoint(HWND parent, POINT point) {
    Window* p = Runtime::current().windows().find(parent);
    if (!p) return nullptr;
    const POINT onScreen{point.x + p->client.left, point.y + p->client.top};
    if (!PtInRect(&p->rect, onScreen)) return nullptr;
    for (Window* c : p->children)
        if (PtInRect(&c->rect, onScreen)) return c->handle;
    return parent;
}

// The screen size comes from the backend as it is, the other metrics from unscaled constants
// through Scaled. An index not listed gives 0.
int GetSystemMetrics(int index) {
    auto& backend = Runtime::current().backend();
    switch (index) {
    case SM_CXSCREEN: return backend.screen_width();
    case SM_CYSCREEN: return backend.screen_height();
    case SM_CYCAPTION: return starlume::Scaled(starlume::kCaptionHeight);
    case SM_CXBORDER:
    case SM_CYBORDER: return starlume::Scaled(starlume::kBorderWidth);
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return starlume::Scaled(starlume::kDialogFrameWidth);
    case SM_CXSIZE:
    case SM_CYSIZE: return starlume::Scaled(starlume::kCloseBoxSize);
    case SM_CXICON:
    case SM_CYICON: return starlume::Scaled(starlume::kIconSize);
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return starlume::Scaled(4);
    default: return 0;  // SM_PENWINDOWS among them: there is no pen extension
    }
}
