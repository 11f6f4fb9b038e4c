// Activation, the keyboard focus, enabling and the mouse capture, with the Windows rules:
//  - One top-level window is active. Activation moves with WM_NCACTIVATE and WM_ACTIVATE to both
//    windows (the old one first), WM_ACTIVATEAPP only when the program as a whole gains or loses
//    it; the newly active window rises to the top, and DefWindowProc's WM_ACTIVATE gives it the focus.
//  - The focus lies inside the active window's family: SetFocus on a window of another top-level
//    window activates that one first; losing activation to another program takes the focus away
//    (WM_KILLFOCUS) as well. A window that answers WM_NCACTIVATE FALSE with FALSE when the program
//    loses the machine's focus stays active and hears nothing more.
//  - A disabled window takes neither the focus nor activation nor input; disabling the window that
//    holds the focus, or a window around it, leaves the focus nowhere.
//  - The window holding the capture gets every mouse message; WM_CAPTURECHANGED tells the one that
//    loses it.
#pragma once

#include "runtime/winapi_types.h"

namespace starlume {

struct Window;

// Makes the top-level window active (`how`: WA_ACTIVE or WA_CLICKACTIVE). False when it cannot
// be: not a top-level window, disabled or going away.
bool Activate(HWND hwnd, WORD how = WA_ACTIVE);
// Takes activation away from the active window as the program loses the machine's focus.
enum class Deactivation { MayRefuse, Always };
void Deactivate(HWND hwnd, Deactivation how);
// The active window goes out of sight or away: its owner becomes active if it can, else the
// highest shown window that can, else no window is.
void ActivateAnotherThan(HWND hwnd);
// A click on a disabled window activates the window it owns that takes input (its modal dialog).
void ActivateEnabledPopupOf(HWND owner);
// The focus inside the window leaves it, and a capture inside it ends: when it goes out of sight
// or away the focus moves to its parent (nowhere for a top-level window); when it is disabled,
// nowhere.
enum class FocusGoes { ToParent, Nowhere };
void ReleaseFocusAndCapture(Window& w, FocusGoes where);
// Moves the focus without the activation rules, with WM_KILLFOCUS and WM_SETFOCUS.
void SetFocusNow(HWND hwnd);

}  // namespace starlume
