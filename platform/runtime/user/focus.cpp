/*
 * Moves activation, focus and mouse capture between windows by sending the Windows messages in a
 * fixed order, and keeps the outcome in the runtime's WindowManager (active, lastActive, focus,
 * capture). A handler may destroy a window or move these again in the middle of a call, so handles
 * are held across a SendMessage and the windows looked up anew after it. SetFocus goes through
 * Activate when the target lies under another top-level window, and ends in SetFocusNow, the one
 * place that writes the focus. EnableWindow takes focus and capture away through
 * ReleaseFocusAndCapture.
 */
#include "focus.h"

#include "runtime/runtime.h"
#include "runtime/user/window.h"
#include "runtime/user/window_pos.h"
#include "runtime/winapi.h"

namespace starlume {

namespace {

WindowManager& Windows() { return Runtime::current().windows(); }

bool Inside(const Window& outer, HWND hwnd) {
    Window* w = Windows().find(hwnd);
    return w && (w == &outer || WindowManager::holds(outer, *w));
}

bool CanBeActive(const Window& w) { return !w.is_child() && WindowManager::takes_input(w); }

}  // namespace

bool Activate(HWND hwnd, WORD how) {
    WindowManager& windows = Windows();
    Window* w = windows.find(hwnd);
    if (!w || !CanBeActive(*w)) return false;
    // An already active window is a success without messages, so a repeated call doesn't raise it
    // or announce it again.
    if (windows.active == hwnd) return true;
    HWND previous = windows.active;
    if (previous) {
        SendMessage(previous, WM_NCACTIVATE, FALSE, 0);
        SendMessage(previous, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(hwnd));
    }
    // The old window's handlers may have destroyed or disabled the new one, so both conditions are
    // tested again before it is recorded.
    if (!(w = windows.find(hwnd)) || !CanBeActive(*w)) return false;
    windows.active = windows.lastActive = hwnd;
    // With no earlier active window, or one that was destroyed while handling its messages, the
    // program counts as having gained activation.
    if (!previous || !windows.find(previous)) SendMessage(hwnd, WM_ACTIVATEAPP, TRUE, 0);
    if (!(w = windows.find(hwnd))) return false;
    RaiseToTop(*w);
    Runtime::current().backend().window_activated(hwnd);
    SendMessage(hwnd, WM_NCACTIVATE, TRUE, 0);
    SendMessage(hwnd, WM_ACTIVATE, how, reinterpret_cast<LPARAM>(previous));
    // A WM_ACTIVATE handler may have activated yet another window; that later choice stands and
    // this call reports failure.
    if (windows.active != hwnd) return false;
    // A window that took no focus of its own leaves none elsewhere.
    if (Window* now = windows.find(hwnd); windows.focus && !Inside(*now, windows.focus)) SetFocusNow(nullptr);
    return true;
}

void Deactivate(HWND hwnd, Deactivation how) {
    WindowManager& windows = Windows();
    if (windows.active != hwnd) return;
    // The window's answer counts only under MayRefuse; under Always it is deactivated whatever it
    // returns.
    bool letsGo = SendMessage(hwnd, WM_NCACTIVATE, FALSE, 0) != FALSE;
    if (!letsGo && how == Deactivation::MayRefuse) return;
    SendMessage(hwnd, WM_ACTIVATE, WA_INACTIVE, 0);
    SendMessage(hwnd, WM_ACTIVATEAPP, FALSE, 0);
    // If a handler above activated another window, that one is kept, and the focus is then left
    // alone too.
    if (windows.active == hwnd) windows.active = nullptr;
    // Remembered so that a FocusGained event that names no window can bring this one back.
    if (windows.find(hwnd)) windows.lastActive = hwnd;
    if (windows.focus && !windows.active) SetFocusNow(nullptr);
}

void ActivateAnotherThan(HWND hwnd) {
    WindowManager& windows = Windows();
    Window* w = windows.find(hwnd);
    if (!w) return;
    // A window owned directly by the one leaving doesn't qualify, even when it is shown and
    // enabled.
    auto suits = [&](const Window* t) {
        return t && t->handle != hwnd && WindowManager::is_shown(*t) && CanBeActive(*t) && t->owner != hwnd;
    };
    Window* next = windows.find(w->owner);
    if (!suits(next)) {
        next = nullptr;
        for (Window* t : windows.top_levels())
            if (suits(t)) {
                next = t;
                break;
            }
    }
    // With no candidate, or one whose activation failed, nothing is left active; Deactivate does
    // nothing if hwnd has already lost activation.
    if (!next || !Activate(next->handle)) Deactivate(hwnd, Deactivation::Always);
}

void ActivateEnabledPopupOf(HWND owner) {
    WindowManager& windows = Windows();
    for (Window* t : windows.top_levels()) {
        bool owned = false;
        // Follows the whole owner chain: for a box owned by a dialog owned by `owner`, the first
        // step finds the dialog and the second finds `owner`.
        for (Window* o = windows.find(t->owner); o && !owned; o = windows.find(o->owner)) owned = o->handle == owner;
        if (owned && WindowManager::is_shown(*t) && CanBeActive(*t)) {
            Activate(t->handle);
            return;
        }
    }
}

void ReleaseFocusAndCapture(Window& w, FocusGoes where) {
    WindowManager& windows = Windows();
    // The handle is copied because a WM_KILLFOCUS handler may destroy the window, after which `w`
    // must not be touched.
    HWND hwnd = w.handle;
    if (windows.focus && Inside(w, windows.focus))
        SetFocusNow(where == FocusGoes::ToParent && w.is_child() ? w.parent->handle : nullptr);
    if (Window* still = windows.find(hwnd); still && windows.capture && Inside(*still, windows.capture))
        ReleaseCapture();
}

// The new focus is stored before WM_KILLFOCUS goes out, so GetFocus inside that handler gives the
// new window. If the handler moves the focus again, the nested call has sent its own messages and
// WM_SETFOCUS is left out here.
void SetFocusNow(HWND hwnd) {
    WindowManager& windows = Windows();
    HWND previous = windows.focus;
    if (previous == hwnd) return;
    windows.focus = hwnd;
    if (previous) SendMessage(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    if (hwnd && windows.focus == hwnd) SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
}

}  // namespace starlume

using starlume::Runtime;
using starlume::Window;
using starlume::WindowManager;

// Returns the window that had the focus before. A null result can mean failure, or just that no
// window had it.
HWND SetFocus(HWND hwnd) {
    WindowManager& windows = Runtime::current().windows();
    HWND previous = windows.focus;
    if (!hwnd) {
        starlume::SetFocusNow(nullptr);
        return previous;
    }
    Window* w = windows.find(hwnd);
    if (!w || !WindowManager::takes_input(*w)) return nullptr;
    HWND top = windows.root(*w).handle;
    if (windows.active != top && !starlume::Activate(top)) return nullptr;
    // Activation ran handlers that may have destroyed the target or activated something else; the
    // focus must not land outside the active window.
    if (!windows.find(hwnd) || windows.active != top) return nullptr;
    starlume::SetFocusNow(hwnd);
    return previous;
}

HWND GetFocus() { return Runtime::current().windows().focus; }

// Null stands both for a refusal and for a success with no window active before.
HWND SetActiveWindow(HWND hwnd) {
    WindowManager& windows = Runtime::current().windows();
    HWND previous = windows.active;
    Window* w = windows.find(hwnd);
    if (!w || w->is_child()) return nullptr;
    return starlume::Activate(hwnd) ? previous : nullptr;
}

HWND GetActiveWindow() { return Runtime::current().windows().active; }

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    WindowManager& windows = Runtime::current().windows();
    Window* w = windows.find(hwnd);
    if (!w) return FALSE;
    const BOOL wasDisabled = !w->enabled_flag();
    // Unequal here means that nothing changes: enabling (1) a window that was not disabled (0), or
    // disabling (0) one that already was (1). No message is sent then.
    if (bool(enable) != bool(wasDisabled)) return wasDisabled;
    if (!enable) {
        SendMessage(hwnd, WM_CANCELMODE, 0, 0);
        if (!(w = windows.find(hwnd))) return wasDisabled;
        // The flag is set before the focus is released, so that a WM_KILLFOCUS handler can't hand
        // the focus straight back to this window.
        w->style |= WS_DISABLED;
        starlume::ReleaseFocusAndCapture(*w, starlume::FocusGoes::Nowhere);
        if (!(w = windows.find(hwnd))) return wasDisabled;
    } else {
        w->style &= ~WS_DISABLED;
    }
    SendMessage(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = Runtime::current().windows().find(hwnd);
    return w && w->enabled_flag();
}

// An unknown handle leaves the capture where it is and returns its holder.
HWND SetCapture(HWND hwnd) {
    WindowManager& windows = Runtime::current().windows();
    HWND previous = windows.capture;
    if (!windows.find(hwnd) || previous == hwnd) return previous;
    windows.capture = hwnd;
    if (previous) SendMessage(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return previous;
}

BOOL ReleaseCapture() {
    WindowManager& windows = Runtime::current().windows();
    HWND previous = windows.capture;
    // Cleared before the message, so the loser's handler already sees no capture and may set a new
    // one.
    windows.capture = nullptr;
    if (previous) SendMessage(previous, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture() { return Runtime::current().windows().capture; }
