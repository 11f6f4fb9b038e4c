// What the standard controls (button.h, static.h, edit.h) share: their registration by the runtime
// at its start, the state each keeps behind its window, the notifications to the parent, the font
// they draw with and the colours the parent gives them.
//  - A control draws with the font WM_SETFONT gave it, the system font until then, and scales its
//    lines and boxes by that font's scale (font.h), so a dialog's controls grow with its font.
//  - Before painting, a control asks its parent for its colours with WM_CTLCOLORSTATIC,
//    WM_CTLCOLORBTN or WM_CTLCOLOREDIT (wParam the DC, lParam the control): the DC already holds
//    the default text and background colours, which the parent may change; the brush it returns
//    paints the background. A parent that returns none gets the defaults: black text on
//    COLOR_BTNFACE, or on COLOR_WINDOW for an edit field. A push button is asked too, as on
//    Windows, and keeps its own face and text colours whatever the answer.
#pragma once

#include <memory>
#include <optional>

#include "runtime/user/window.h"
#include "runtime/winapi.h"

namespace starlume {

// Registers BUTTON, STATIC and EDIT; the runtime calls it once as it starts.
void RegisterControlClasses();

// The window procedure of a control class whose state is a `State` (a ClassState, window.h): the
// state is made at WM_NCCREATE and handed to `Proc` with every message; it goes with the
// window's record. A window whose state is of another kind (another class's procedure put in its
// place) gets DefWindowProc.
template <typename State, LRESULT (*Proc)(HWND, State&, UINT, WPARAM, LPARAM)>
LRESULT CALLBACK ControlProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// A part of such a procedure: its answer to the messages it takes, none to the others.
template <typename State>
using ProcedurePart = std::optional<LRESULT> (*)(HWND, State&, UINT, WPARAM, LPARAM);
// A procedure of parts: each part in turn is given the message until one takes it; DefWindowProc
// answers what none takes.
template <typename State, ProcedurePart<State>... Parts>
LRESULT ProcedureOfParts(HWND hwnd, State& state, UINT message, WPARAM wParam, LPARAM lParam);
// The class of such a procedure: CS_DBLCLKS, and `cursor`.
ATOM RegisterControlClass(LPCSTR name, WNDPROC procedure, HCURSOR cursor);

// WM_COMMAND(MAKEWPARAM(id, code), hwnd) to the control's parent.
void NotifyParent(HWND hwnd, WORD code);

// The font the control draws with, and that font's scale (1 without a font).
HFONT ControlFont(HWND hwnd);
int ControlScale(HWND hwnd);

// Selects the control's font into the DC and asks the parent for the colours (`message`: one of
// WM_CTLCOLOR*); the brush for the background.
HBRUSH PrepareControlDC(HWND hwnd, HDC hdc, UINT message);

// Answers WM_PAINT: `paint(hdc)` draws between BeginPaint and EndPaint.
template <typename Paint>
LRESULT PaintControl(HWND hwnd, Paint&& paint) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    paint(hdc);
    EndPaint(hwnd, &ps);
    return 0;
}

// The control's client rectangle.
RECT ClientRect(HWND hwnd);
// Repaints the whole control when the queue is next idle.
void Redraw(HWND hwnd);

// --- Implementation of the template ---
ClassState* ControlState(HWND hwnd);
void SetControlState(HWND hwnd, std::unique_ptr<ClassState> state);

template <typename State, LRESULT (*Proc)(HWND, State&, UINT, WPARAM, LPARAM)>
LRESULT CALLBACK ControlProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) SetControlState(hwnd, std::make_unique<State>());
    auto* state = dynamic_cast<State*>(ControlState(hwnd));
    return state ? Proc(hwnd, *state, message, wParam, lParam) : DefWindowProc(hwnd, message, wParam, lParam);
}

template <typename State, ProcedurePart<State>... Parts>
LRESULT ProcedureOfParts(HWND hwnd, State& state, UINT message, WPARAM wParam, LPARAM lParam) {
    std::optional<LRESULT> answer;
    ((answer = Parts(hwnd, state, message, wParam, lParam)) || ...);
    return answer ? *answer : DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace starlume
