/*
 * Gives the control classes their common ground: registration, the state kept in the window's
 * record, and the font, colours and notifications they exchange with their parent by message.
 */
#include "control.h"

#include "runtime/gdi/gdi.h"
#include "runtime/gdi/text.h"
#include "runtime/runtime.h"
#include "runtime/user/controls/button.h"
#include "runtime/user/controls/edit.h"
#include "runtime/user/controls/static.h"

namespace starlume {

void RegisterControlClasses() {
    RegisterButtonClass();
    RegisterStaticClass();
    RegisterEditClass();
}

ATOM RegisterControlClass(LPCSTR name, WNDPROC procedure, HCURSOR cursor) {
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = procedure;
    wc.hCursor = cursor;
    wc.lpszClassName = name;
    return RegisterClass(&wc);
}

// Null for a handle with no window or a window with no state yet; ControlProcedure then leaves the
// message to DefWindowProc.
ClassState* ControlState(HWND hwnd) {
    Window* w = Runtime::current().windows().find(hwnd);
    return w ? w->classState.get() : nullptr;
}

void SetControlState(HWND hwnd, std::unique_ptr<ClassState> state) {
    if (Window* w = Runtime::current().windows().find(hwnd)) w->classState = std::move(state);
}

// SendMessage returns once the parent has handled it. The handler may have destroyed the control,
// so callers that go on need to check IsWindow first.
void NotifyParent(HWND hwnd, WORD code) {
    HWND parent = GetParent(hwnd);
    if (parent) SendMessage(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), code), reinterpret_cast<LPARAM>(hwnd));
}

HFONT ControlFont(HWND hwnd) {
    auto font = reinterpret_cast<HFONT>(SendMessage(hwnd, WM_GETFONT, 0, 0));
    return font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

int ControlScale(HWND hwnd) {
    const Font* font = Runtime::current().gdi().font_of(ControlFont(hwnd));
    return font ? font->scale() : 1;
}

HBRUSH PrepareControlDC(HWND hwnd, HDC hdc, UINT message) {
    SelectObject(hdc, ControlFont(hwnd));
    const int background = message == WM_CTLCOLOREDIT ? COLOR_WINDOW : COLOR_BTNFACE;
    // The defaults are set before the parent is asked, since setting them later would undo its
    // choice of colours.
    SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(hdc, GetSysColor(background));
    HWND parent = GetParent(hwnd);
    auto brush = parent ? reinterpret_cast<HBRUSH>(SendMessage(parent, message, reinterpret_cast<WPARAM>(hdc),
                                                               reinterpret_cast<LPARAM>(hwnd)))
                        : nullptr;
    return brush ? brush : GetSysColorBrush(background);
}

RECT ClientRect(HWND hwnd) {
    // Starts out zeroed, so a failed call gives an empty rectangle.
    RECT r{};
    GetClientRect(hwnd, &r);
    return r;
}

// Nothing is erased first, as the controls paint their own background.
void Redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

}  // namespace starlume
