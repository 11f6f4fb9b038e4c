#include <cstdlib>

#include "dismissal.h"

#include "password/password.h"
#include "shell.h"

WORD MouseAnchorSet;
POINT MouseAnchor;
WORD Dismissing;

static LRESULT DismissalAttempt(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (Dismissing) return 0;
    // Set before the gate is asked, so that input arriving while the gate still runs does not ask
    // again. After a pass it stays set.
    Dismissing = 1;
    if (CheckPasswordGate(SaverWindow)) {
        PostMessage(hwnd, WM_CLOSE, 0, 0);
    } else {
        Dismissing = 0;
        SetFocus(hwnd);
        // The next move sets a new anchor; otherwise the distance travelled during the prompt
        // would count.
        if (message == WM_MOUSEMOVE) MouseAnchorSet = 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

static LRESULT MovementTest(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    POINT p;
    GetCursorPos(&p);
    if (!MouseAnchorSet) {
        MouseAnchor = p;
        MouseAnchorSet = 1;
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    int16_t distance = static_cast<int16_t>(std::abs(static_cast<int16_t>(p.x - MouseAnchor.x)) +
                                            std::abs(static_cast<int16_t>(p.y - MouseAnchor.y)));
    // The distances add up: 2 across and 1 down is 3 and stays, 2 and 2 is 4 and asks.
    if (distance <= MOVEMENT_THRESHOLD) return DefWindowProc(hwnd, message, wParam, lParam);
    return DismissalAttempt(hwnd, message, wParam, lParam);
}

// Moves the pointer one pixel right and up, or left and up where the first move was refused.
static void NudgePointer() {
    POINT p, q;
    GetCursorPos(&p);
    SetCursorPos(p.x + 1, p.y + 1);
    GetCursorPos(&q);
    LONG x = p.x + 1;
    if (q.x != p.x + 1 && q.y != p.y + 1) x = p.x - 1;
    SetCursorPos(x, p.y - 1);
}

LRESULT DefaultSaverProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DESTROY:
        PostQuitMessage(0);
        break;
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
        // The activation state is the low word: Win32 puts the minimised flag above it.
        if (!LOWORD(wParam)) return MovementTest(hwnd, message, wParam, lParam);
        break;
    case WM_SETCURSOR:
        SetCursor(nullptr);
        break;
    case WM_NCACTIVATE:
        // Zero refuses the deactivation, except during a dismissal, when a password dialog must be
        // able to become active.
        if (!wParam && !Dismissing) return 0;
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        return DismissalAttempt(hwnd, message, wParam, lParam);
    case WM_SYSCOMMAND:
        // Compared whole, its low four bits included, where the prompt masks them: only the plain
        // commands are refused here, and every other form takes the default course, as the
        // saver has always answered them.
        if (static_cast<WORD>(wParam) == SC_SCREENSAVE || static_cast<WORD>(wParam) == SC_CLOSE) return 0;
        break;
    case WM_MOUSEMOVE:
        return MovementTest(hwnd, message, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        NudgePointer();
        return DismissalAttempt(hwnd, message, wParam, lParam);
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}
