/*
 * Shows, hides, moves, sizes and restacks windows, keeping the window records, the pixels and the
 * backend in step. SetWindowPos is the general path: stacking first, then place and size, then
 * showing or hiding, and activation last; MoveWindow and BringWindowToTop call it with fixed
 * flags. Place does the arithmetic for a window and its descendants, after which SetWindowPos
 * renews the surface, repaints and sends the messages. A message handler may destroy the window,
 * which is why handles are kept and looked up again after sending.
 */
#include "window_pos.h"

#include <algorithm>

#include "runtime/gdi/gdi.h"
#include "runtime/runtime.h"
#include "runtime/user/caret.h"
#include "runtime/user/focus.h"
#include "runtime/user/nonclient.h"
#include "runtime/user/paint.h"
#include "runtime/user/window.h"
#include "runtime/winapi.h"

namespace starlume {

namespace {

WindowManager& Windows() { return Runtime::current().windows(); }

bool OnOwnSurface(Window& w) { return Windows().root(w).ownSurface != nullptr; }

// Device contexts still open on a surface that goes draw nothing from then on.
void DropOwnSurface(Window& w) {
    if (!w.ownSurface) return;
    // The device contexts are told while the framebuffer still exists, since the call takes it by
    // reference.
    Runtime::current().gdi().surface_gone(*w.ownSurface);
    w.ownSurface.reset();
}

void MakeOwnSurface(Window& w) {
    // The new surface takes the present client size, so a resize must have gone through Place
    // first.
    DropOwnSurface(w);
    w.ownSurface = std::make_unique<Framebuffer>(w.client.right - w.client.left, w.client.bottom - w.client.top);
}

// Moves the window's rectangle and its children with it. The client area is worked out anew from
// the style when the size or the frame changed; a move keeps its place within the window.
void Place(Window& w, const RECT& rect, bool frameChanged) {
    const RECT oldClient = w.client;
    const bool sized = rect.right - rect.left != w.rect.right - w.rect.left ||
                       rect.bottom - rect.top != w.rect.bottom - w.rect.top;
    if (sized || frameChanged) {
        w.client = ClientRectFor(w.style, w.exStyle, rect);
    } else {
        // A plain move shifts the client area by the same distance: a window going from left 100
        // to 150 with its client area at 104 has it at 154.
        OffsetRect(&w.client, rect.left - w.rect.left, rect.top - w.rect.top);
    }
    w.rect = rect;
    // Children follow the client area's corner, not the window's. If only the frame changes and
    // the client top goes from 103 to 123, dy is 20 and the children go down 20 although the
    // window's rectangle stayed.
    const int dx = w.client.left - oldClient.left, dy = w.client.top - oldClient.top;
    if (dx || dy) {
        struct Shift {
            int dx, dy;
            void operator()(Window& c) const {
                OffsetRect(&c.rect, dx, dy);
                OffsetRect(&c.client, dx, dy);
                for (Window* g : c.children) (*this)(*g);
            }
        } shift{dx, dy};
        for (Window* c : w.children) shift(*c);
    }
}

// WM_MOVE with the client area's top-left (in the parent's client coordinates for a child), and
// WM_SIZE with its size.
void AnnounceMoveAndSize(HWND hwnd, bool moved, bool sized) {
    Window* w = Windows().find(hwnd);
    if (!w) return;
    // Copied first, because the WM_MOVE handler may destroy the window; WM_SIZE is then sent
    // through the handle alone.
    const RECT client = w->client;
    if (moved) {
        POINT at{client.left, client.top};
        if (w->parent) at = POINT{at.x - w->parent->client.left, at.y - w->parent->client.top};
        SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(at.x, at.y));
    }
    if (sized) SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right - client.left, client.bottom - client.top));
}

}  // namespace

TopLevelWindow Describe(const Window& w) {
    return TopLevelWindow{w.handle, w.rect, w.client, w.owner, w.topmost(), HasCaption(w.style), w.text.c_str()};
}

void TellBackend(const Window& w) {
    if (!w.is_child() && w.visible_flag()) Runtime::current().backend().window_changed(Describe(w));
}

void ShowNow(Window& w) {
    HWND hwnd = w.handle;
    SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
    // The WM_SHOWWINDOW handler may have destroyed the window or shown it already; either way
    // nothing is left to do.
    Window* shown = Windows().find(hwnd);
    if (!shown || shown->visible_flag()) return;
    CaretLift lift;
    shown->style |= WS_VISIBLE;
    if (!shown->is_child()) {
        Backend& backend = Runtime::current().backend();
        if (backend.window_shown(Describe(*shown)) == WindowSurface::OwnSurface)
            MakeOwnSurface(*shown);
        else
            backend.lend_screen(Runtime::current().gdi().screen());
    }
    InvalidateWhole(*shown);
}

void HideNow(Window& w, Announce how) {
    HWND hwnd = w.handle;
    if (how == Announce::WithShowWindow) SendMessage(hwnd, WM_SHOWWINDOW, FALSE, 0);
    Window* hidden = Windows().find(hwnd);
    if (!hidden || !hidden->visible_flag()) return;
    {
        CaretLift lift;
        // Read before WS_VISIBLE is cleared, after which is_shown could only say no.
        const bool wasShown = WindowManager::is_shown(*hidden);
        const bool ownSurface = OnOwnSurface(*hidden);
        const RECT area = hidden->rect;
        hidden->style &= ~WS_VISIBLE;
        if (!hidden->is_child()) {
            Runtime::current().backend().window_hidden(hwnd);
            DropOwnSurface(*hidden);
        }
        if (wasShown && !ownSurface) ExposeBelow(*hidden, area);
    }
    if (!(hidden = Windows().find(hwnd))) return;
    if (!hidden->is_child() && Windows().active == hwnd) ActivateAnotherThan(hwnd);
    if ((hidden = Windows().find(hwnd))) ReleaseFocusAndCapture(*hidden, FocusGoes::ToParent);
}

void Restack(Window& w, HWND after) {
    std::vector<Window*>& siblings = Windows().siblings(w);
    if (after == HWND_TOP && !siblings.empty() && siblings.front() == &w) return;  // the usual case: nothing moves
    CaretLift lift;
    // A copy, since `siblings` refers to the live vector that the restacking reorders; the
    // comparison needs both orders.
    const std::vector<Window*> before = siblings;
    Windows().restack(w, after);
    InvalidateReordered(before, Windows().siblings(w));
}

void RaiseToTop(Window& w) { Restack(w, HWND_TOP); }

// The window moves by the difference between the two client corners: with the client at 104, the
// window at 100 and a report of 154, the window goes to 150. The backend is not told, and a report
// that changes nothing sends no WM_MOVE.
void MovedByDesktop(Window& w, POINT client) {
    RECT rect = w.rect;
    OffsetRect(&rect, client.x - w.client.left, client.y - w.client.top);
    if (rect.left == w.rect.left && rect.top == w.rect.top) return;
    Place(w, rect, false);
    AnnounceMoveAndSize(w.handle, true, false);
}

}  // namespace starlume

using starlume::Runtime;
using starlume::Window;
using starlume::WindowManager;

// The result is whether WS_VISIBLE was set before the call, not success. A top-level window that
// was visible already is still activated, unless the command is SW_SHOWNA or SW_SHOWNOACTIVATE.
BOOL ShowWindow(HWND hwnd, int showCommand) {
    Window* w = Runtime::current().windows().find(hwnd);
    if (!w) return FALSE;
    const BOOL wasVisible = w->visible_flag();
    if (showCommand == SW_HIDE) {
        if (wasVisible) starlume::HideNow(*w, starlume::Announce::WithShowWindow);
        return wasVisible;
    }
    if (!wasVisible) starlume::ShowNow(*w);
    const bool activates = showCommand != SW_SHOWNA && showCommand != SW_SHOWNOACTIVATE;
    if ((w = Runtime::current().windows().find(hwnd)) && activates && !w->is_child()) starlume::Activate(hwnd);
    return wasVisible;
}

BOOL IsWindowVisible(HWND hwnd) {
    Window* w = Runtime::current().windows().find(hwnd);
    return w && WindowManager::is_shown(*w);
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    WindowManager& windows = Runtime::current().windows();
    Window* w = windows.find(hwnd);
    if (!w) return FALSE;
    if (!(flags & SWP_NOZORDER) && insertAfter != hwnd) {
        if (!w->is_child() && (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST)) {
            starlume::CaretLift lift;
            const std::vector<Window*> before = windows.top_levels();
            // set_topmost picks the band and restack then puts the window at the top of it, so
            // HWND_NOTOPMOST also raises a window within the ordinary band.
            windows.set_topmost(*w, insertAfter == HWND_TOPMOST);
            windows.restack(*w, HWND_TOP);
            starlume::InvalidateReordered(before, windows.top_levels());
        } else {
            bool special = insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST;
            starlume::Restack(*w, special ? HWND_TOP : insertAfter);
        }
    }

    RECT rect = w->rect;
    if (!(flags & SWP_NOMOVE)) {
        POINT at{x, y};
        // A child's x and y count from its parent's client corner: 10, 5 under a client area at
        // 104, 123 gives 114, 128 on the screen.
        if (w->parent) at = POINT{x + w->parent->client.left, y + w->parent->client.top};
        OffsetRect(&rect, at.x - rect.left, at.y - rect.top);
    }
    if (!(flags & SWP_NOSIZE)) {
        rect.right = rect.left + std::max(width, 0);
        rect.bottom = rect.top + std::max(height, 0);
    }
    const bool moved = rect.left != w->rect.left || rect.top != w->rect.top;
    const bool sized =
        rect.right - rect.left != w->rect.right - w->rect.left || rect.bottom - rect.top != w->rect.bottom - w->rect.top;
    if (moved || sized || (flags & SWP_FRAMECHANGED)) {
        starlume::CaretLift lift;
        const RECT oldRect = w->rect, oldClient = w->client;
        const bool shown = WindowManager::is_shown(*w);
        const bool ownSurface = !w->is_child() && w->ownSurface;
        starlume::Place(*w, rect, (flags & SWP_FRAMECHANGED) != 0);
        const bool clientSized = w->client.right - w->client.left != oldClient.right - oldClient.left ||
                                 w->client.bottom - w->client.top != oldClient.bottom - oldClient.top;
        if (ownSurface && clientSized) starlume::MakeOwnSurface(*w);
        // A desktop window that only moved keeps its pixels: its surface is its client area.
        if (shown && !(flags & SWP_NOREDRAW) && !(ownSurface && !sized && !(flags & SWP_FRAMECHANGED))) {
            // A top-level window on its own surface uncovers nothing there when it moves, but a
            // child on that surface uncovers its parent.
            if (!starlume::OnOwnSurface(*w) || w->is_child()) starlume::ExposeBelow(*w, oldRect);
            starlume::InvalidateWhole(*w);
        }
        // Done before the messages, whose handlers may free the record.
        starlume::TellBackend(*w);
        starlume::AnnounceMoveAndSize(hwnd, moved, sized);
        // A handler destroyed the window; the move itself was done, so this is no failure.
        if (!(w = windows.find(hwnd))) return TRUE;
    }

    if ((flags & SWP_SHOWWINDOW) && !w->visible_flag()) starlume::ShowNow(*w);
    if ((flags & SWP_HIDEWINDOW) && w->visible_flag()) starlume::HideNow(*w, starlume::Announce::Quietly);
    if (!(w = windows.find(hwnd))) return TRUE;
    if (!w->is_child() && !(flags & (SWP_NOACTIVATE | SWP_HIDEWINDOW)) && w->visible_flag()) starlume::Activate(hwnd);
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    // HWND_TOP is null too, so without SWP_NOZORDER a move would also raise the window.
    return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// A top-level window is activated as well, as on Windows.
BOOL BringWindowToTop(HWND hwnd) { return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }
