/*
 * Keeps one icon handle per STATIC window and works out the rest from the window's style and text
 * as messages arrive. StaticProc loads the icon at creation, and Paint then takes one of three
 * ways: a plain shape, the icon, or text over a background brush. A step that changes the icon or
 * the font is followed by FitIcon, because the window's size depends on both.
 */
#include "static.h"

#include <string>

#include "runtime/gdi/icon.h"
#include "runtime/user/controls/control.h"
#include "runtime/user/window_text.h"
#include "runtime/winapi.h"

namespace starlume {

namespace {

struct StaticState : ClassState {
    HICON icon = nullptr;
};

DWORD Kind(HWND hwnd) { return WindowStyle(hwnd) & SS_TYPEMASK; }

// The system colour of a frame or rectangle kind, or -1 for the other kinds.
int ShapeColour(DWORD kind) {
    switch (kind) {
    case SS_BLACKRECT:
    case SS_BLACKFRAME: return COLOR_WINDOWFRAME;
    case SS_GRAYRECT:
    case SS_GRAYFRAME: return COLOR_BTNSHADOW;
    case SS_WHITERECT:
    case SS_WHITEFRAME: return COLOR_WINDOW;
    default: return -1;
    }
}

bool IsFrame(DWORD kind) { return kind == SS_BLACKFRAME || kind == SS_GRAYFRAME || kind == SS_WHITEFRAME; }

// Does nothing without an icon or for another kind, so callers need not test first. The zero
// position is ignored because of SWP_NOMOVE.
void FitIcon(HWND hwnd, const StaticState& state) {
    if (!state.icon || Kind(hwnd) != SS_ICON) return;
    const int size = kIconSize * ControlScale(hwnd);
    SetWindowPos(hwnd, nullptr, 0, 0, size, size, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// "#N" names icon N, as resource names go.
LPCSTR IconName(LPCSTR name) {
    if (!name || IS_INTRESOURCE(name) || name[0] != '#' || !name[1]) return name;
    unsigned number = 0;
    for (const char* p = name + 1; *p; ++p) {
        // The bound is tested after each digit, so the number cannot overflow however long the
        // name is. "#12" goes 1, 12 and gives icon 12; "#70000" passes 0xFFFF and "#1a" has a
        // letter, so both stay ordinary names.
        if (*p < '0' || *p > '9' || (number = number * 10 + static_cast<unsigned>(*p - '0')) > 0xFFFF) return name;
    }
    return MAKEINTRESOURCE(number);
}

HICON IconNamed(HINSTANCE instance, LPCSTR name) {
    name = IconName(name);
    // Tested after the conversion because "#0" becomes a null name here. A resource number must
    // not be dereferenced, hence IS_INTRESOURCE before the look at the first character.
    if (!name || (!IS_INTRESOURCE(name) && !*name)) return nullptr;
    if (HICON own = LoadIcon(instance, name)) return own;
    return LoadIcon(nullptr, name);
}

UINT TextFormat(HWND hwnd) {
    const DWORD style = WindowStyle(hwnd);
    const UINT prefix = (style & SS_NOPREFIX) ? DT_NOPREFIX : 0;
    switch (style & SS_TYPEMASK) {
    case SS_CENTER: return DT_CENTER | DT_WORDBREAK | prefix;
    case SS_RIGHT: return DT_RIGHT | DT_WORDBREAK | prefix;
    case SS_LEFTNOWORDWRAP: return DT_LEFT | prefix;
    case SS_SIMPLE: return DT_LEFT | DT_SINGLELINE | prefix;
    default: return DT_LEFT | DT_WORDBREAK | prefix;
    }
}

void Paint(HWND hwnd, const StaticState& state, HDC hdc) {
    const DWORD kind = Kind(hwnd);
    const int s = ControlScale(hwnd);
    RECT r = ClientRect(hwnd);
    if (const int colour = ShapeColour(kind); colour >= 0) {
        HBRUSH brush = GetSysColorBrush(colour);
        if (!IsFrame(kind)) {
            FillRect(hdc, &r, brush);
            return;
        }
        // One ring per unit of scale, each a pixel further in: at scale 2 the outer edge and the
        // one inside it. A control too small for them all stops once the rectangle is empty.
        for (int ring = 0; ring < s && !IsRectEmpty(&r); ++ring, InflateRect(&r, -1, -1)) FrameRect(hdc, &r, brush);
        return;
    }
    const HBRUSH background = PrepareControlDC(hwnd, hdc, WM_CTLCOLORSTATIC);
    FillRect(hdc, &r, background);
    if (kind == SS_ICON) {
        if (state.icon) DrawIconEx(hdc, 0, 0, state.icon, kIconSize * s, kIconSize * s, 0, nullptr, DI_NORMAL);
        return;
    }
    const std::string text = WindowText(hwnd);
    SetBkMode(hdc, TRANSPARENT);
    // Set after PrepareControlDC, so that grey has the last word over a text colour chosen there.
    if (!IsWindowEnabled(hwnd)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    DrawText(hdc, text.c_str(), -1, &r, TextFormat(hwnd));
}

LRESULT StaticProc(HWND hwnd, StaticState& state, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        // Only an icon static reads its text as a name; "#5" in a text static is shown as it
        // stands. A name that finds nothing leaves the icon null, and creation still succeeds.
        if (Kind(hwnd) == SS_ICON) {
            state.icon = IconNamed(cs->hInstance, cs->lpszName);
            FitIcon(hwnd, state);
        }
        return 0;
    }
    case WM_PAINT: return PaintControl(hwnd, [&](HDC hdc) { Paint(hwnd, state, hdc); });
    case WM_ERASEBKGND: return 1;  // WM_PAINT paints what the kind shows
    case WM_NCHITTEST: return HTTRANSPARENT;
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_ENABLE: Redraw(hwnd); return 0;
    case WM_SETTEXT: {
        const LRESULT result = DefWindowProc(hwnd, message, wParam, lParam);
        Redraw(hwnd);
        return result;
    }
    case WM_SETFONT: {
        // The new font has to be stored first, since FitIcon measures by the font's scale.
        const LRESULT result = DefWindowProc(hwnd, message, wParam, lParam);
        FitIcon(hwnd, state);
        return result;
    }
    case STM_GETICON: return reinterpret_cast<LRESULT>(state.icon);
    // The previous handle goes back to the caller and is not destroyed here. A null wParam takes
    // the icon away but leaves the size, as FitIcon then returns early.
    case STM_SETICON: {
        HICON previous = state.icon;
        state.icon = reinterpret_cast<HICON>(wParam);
        FitIcon(hwnd, state);
        Redraw(hwnd);
        return reinterpret_cast<LRESULT>(previous);
    }
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace

void RegisterStaticClass() {
    RegisterControlClass("STATIC", ControlProcedure<StaticState, StaticProc>, LoadCursor(nullptr, IDC_ARROW));
}

}  // namespace starlume
