/*
 * Records which parts of windows need painting, works out which pixels a window may draw on, and
 * sends the paint messages. Invalidate gathers damage in each window's update rectangle (client
 * coordinates), eraseBackground and frameInvalid; NextToPaint and UpdateWindow look for it, and
 * BeginPaint takes and clears it before handing out a DC limited to it. Window DCs come from
 * OpenWindowDC, which joins the window's surface to the region VisibleRegion computes in screen
 * coordinates. A sent message can destroy windows, so code that still needs the window afterwards
 * finds it again by handle.
 */
#include "paint.h"

#include <algorithm>

#include "runtime/gdi/gdi.h"
#include "runtime/gdi/region.h"
#include "runtime/runtime.h"
#include "runtime/user/caret.h"
#include "runtime/user/window.h"
#include "runtime/winapi.h"

namespace starlume {

namespace {

WindowManager& Windows() { return Runtime::current().windows(); }

PixelRect Pixels(const RECT& r) { return PixelRect{r.left, r.top, r.right, r.bottom}; }

// Compares the rectangles rather than the style, so it is true exactly when some non-client area
// exists to be painted.
bool HasFrame(const Window& w) { return !EqualRect(&w.rect, &w.client); }

bool Waiting(const Window& w) { return !IsRectEmpty(&w.update) || w.frameInvalid; }

// Depth first, a parent before its children, so a parent's painting comes before that of the
// children on top of it. A hidden window rules out its whole subtree.
Window* FirstWaiting(Window& w) {
    if (!w.visible_flag()) return nullptr;
    if (Waiting(w)) return &w;
    for (Window* c : w.children)
        if (Window* found = FirstWaiting(*c)) return found;
    return nullptr;
}

// A shown window and then its children, as long as each is still there.
void PaintTree(HWND hwnd) {
    Window* w = Windows().find(hwnd);
    if (!w || !WindowManager::is_shown(*w)) return;
    // Only a frame waiting alone is painted here; when the client area waits too, BeginPaint sends
    // WM_NCPAINT. The flag is cleared before sending, so an invalidation made by the handler is
    // kept.
    if (w->frameInvalid && IsRectEmpty(&w->update)) {
        w->frameInvalid = false;
        SendMessage(hwnd, WM_NCPAINT, 1, 0);
    }
    if ((w = Windows().find(hwnd)) && !IsRectEmpty(&w->update)) SendMessage(hwnd, WM_PAINT, 0, 0);
    if (!(w = Windows().find(hwnd))) return;
    // The handlers may create, destroy or reorder children, so the walk uses a copy of the handles
    // and PaintTree checks each one again.
    std::vector<HWND> children;
    for (Window* c : w->children) children.push_back(c->handle);
    for (HWND child : children) PaintTree(child);
}

// What remains of `update` once `valid` is taken away, when that is one rectangle; otherwise the
// whole of it stays (painting a little more than needed is harmless).
RECT Remainder(const RECT& update, const RECT& valid) {
    // With update {0,0,100,50}, valid {0,0,100,20} leaves {0,20,100,50}, while valid {10,10,20,20}
    // would leave a hole and changes nothing. The second test on each edge requires a real
    // overlap: without it a valid strip lying wholly above the update would move the top upwards
    // and enlarge it.
    RECT r = update;
    const bool fullWidth = valid.left <= r.left && valid.right >= r.right;
    const bool fullHeight = valid.top <= r.top && valid.bottom >= r.bottom;
    if (fullWidth && fullHeight) return RECT{};
    if (fullWidth && valid.top <= r.top && valid.bottom > r.top) r.top = valid.bottom;
    else if (fullWidth && valid.bottom >= r.bottom && valid.top < r.bottom) r.bottom = valid.top;
    else if (fullHeight && valid.left <= r.left && valid.right > r.left) r.left = valid.right;
    else if (fullHeight && valid.right >= r.right && valid.left < r.right) r.right = valid.left;
    return IsRectEmpty(&r) ? RECT{} : r;
}

}  // namespace

Framebuffer& SurfaceOf(Window& w) {
    Window& top = Windows().root(w);
    return top.ownSurface ? *top.ownSurface : Runtime::current().gdi().screen();
}

// The screen point that falls on the surface's pixel (0,0). A top-level window's own surface
// begins at its client area; the shared screen begins at the screen's origin.
POINT SurfaceOrigin(Window& w) {
    Window& top = Windows().root(w);
    return top.ownSurface ? POINT{top.client.left, top.client.top} : POINT{0, 0};
}

void VisibleRegion(Window& w, DcArea area, Region& out) {
    out.set(Pixels(area == DcArea::Client ? w.client : w.rect));
    if (!WindowManager::is_shown(w)) {
        out.clear();
        return;
    }
    // A child shows only inside the client area of every ancestor, not just its direct parent.
    for (const Window* p = w.parent; p; p = p->parent) out.intersect(Pixels(p->client));
    const Framebuffer& surface = SurfaceOf(w);
    const POINT origin = SurfaceOrigin(w);
    out.intersect(PixelRect{origin.x, origin.y, origin.x + surface.width(), origin.y + surface.height()});
    if (w.style & WS_CLIPCHILDREN)
        for (const Window* c : w.children)
            if (c->visible_flag()) out.subtract(Pixels(c->rect));
    const bool ownSurface = Windows().root(w).ownSurface != nullptr;
    // Climbs from the window to its top-level ancestor, at each level removing the siblings above,
    // since whatever covers an ancestor covers the window too. Child levels do this only with
    // WS_CLIPSIBLINGS, top levels in any case. Top-level windows on separate surfaces cannot cover
    // each other's pixels and are skipped.
    for (Window* c = &w; !out.empty(); c = c->parent) {
        const bool topLevel = !c->parent;
        if (topLevel || (c->style & WS_CLIPSIBLINGS)) {
            for (const Window* s : Windows().siblings(*c)) {
                if (s == c) break;  // the rest lie below
                if (!s->visible_flag() || (topLevel && (ownSurface || s->ownSurface))) continue;
                out.subtract(Pixels(s->rect));
            }
        }
        if (topLevel) break;
    }
}

// `limit` is in client coordinates whichever area is asked for. The clip is built in screen
// coordinates and moved to surface coordinates last, matching the DC origin: a client area at x
// 110 on a surface starting at 100 gets origin x 10.
HDC OpenWindowDC(Window& w, DcArea area, const RECT* limit) {
    const POINT origin = SurfaceOrigin(w);
    const RECT& base = area == DcArea::Client ? w.client : w.rect;
    return Runtime::current().gdi().open_dc(SurfaceOf(w), POINT{base.left - origin.x, base.top - origin.y},
                                            [&](Region& clip) {
                                                VisibleRegion(w, area, clip);
                                                if (limit) {
                                                    RECT bound = *limit;
                                                    OffsetRect(&bound, w.client.left, w.client.top);
                                                    clip.intersect(Pixels(bound));
                                                }
                                                clip.offset(-origin.x, -origin.y);
                                            });
}

// Takes screen coordinates, because the same area is passed down to children that each have their
// own client origin.
void Invalidate(Window& w, const RECT& screenArea, bool erase, Children children) {
    if (!WindowManager::is_shown(w)) return;
    RECT area;
    if (!IntersectRect(&area, &screenArea, &w.rect)) return;
    RECT inClient;
    const bool touchesClient = IntersectRect(&inClient, &area, &w.client);
    if (touchesClient) {
        RECT local = inClient;
        OffsetRect(&local, -w.client.left, -w.client.top);
        // The update is a single bounding rectangle: adding {90,90,100,100} to {0,0,10,10} gives
        // {0,0,100,100}. The erase flag is only ever raised here, so a later call without erase
        // does not cancel an earlier request.
        UnionRect(&w.update, &w.update, &local);
        if (erase) w.eraseBackground = true;
    }
    // The frame is hit when part of the area lies outside the client rectangle, that is when
    // clipping to the client made it smaller.
    if (HasFrame(w) && !(touchesClient && EqualRect(&inClient, &area))) w.frameInvalid = true;
    // With AsStyleSays a WS_CLIPCHILDREN parent does not draw over its children, so their content
    // is still good and they are left alone.
    if (!touchesClient || (children == Children::AsStyleSays && (w.style & WS_CLIPCHILDREN))) return;
    for (Window* c : w.children)
        if (c->visible_flag()) Invalidate(*c, inClient, erase, children);
}

void InvalidateWhole(Window& w) { Invalidate(w, w.rect, true, Children::All); }

// For a child, the parent repaints the area with all its shown children. For a top-level window,
// the ones after it in top_levels(), which lie below it, do; those with a surface of their own
// were not covered by it.
void ExposeBelow(Window& w, const RECT& screenArea) {
    if (w.parent) {
        Invalidate(*w.parent, screenArea, true, Children::All);
        return;
    }
    bool below = false;
    for (Window* t : Windows().top_levels()) {
        if (t == &w)
            below = true;
        else if (below && !t->ownSurface)
            Invalidate(*t, screenArea, true, Children::All);
    }
}

void InvalidateReordered(const std::vector<Window*>& before, const std::vector<Window*>& after) {
    // A window missing from `before` gets the position past the end, so it counts as having been
    // below all the others and its overlaps are repainted.
    auto place = [&](const Window* w) { return std::find(before.begin(), before.end(), w) - before.begin(); };
    for (size_t i = 0; i < after.size(); ++i) {
        Window* upper = after[i];
        if (!upper->visible_flag() || upper->ownSurface) continue;
        for (size_t j = i + 1; j < after.size(); ++j) {
            const Window* lower = after[j];
            RECT overlap;
            // Only a window that has risen above another needs paint, where the two overlap. Going
            // from A, B to B, A, B has position 1 and A 0, so B's overlap is invalidated; A shows
            // nothing new.
            if (!lower->visible_flag() || lower->ownSurface || place(upper) < place(lower) ||
                !IntersectRect(&overlap, &upper->rect, &lower->rect))
                continue;
            Invalidate(*upper, overlap, true, Children::All);
        }
    }
}

// Returns the first window whose client area waits, or null when none does. Windows waiting only
// for their frame are served on the way, and the search then restarts from the top because the
// handler may have changed the window list.
Window* NextToPaint(WindowManager& windows) {
    for (;;) {
        Window* found = nullptr;
        for (Window* t : windows.top_levels())
            if ((found = FirstWaiting(*t))) break;
        if (!found || !IsRectEmpty(&found->update)) return found;
        found->frameInvalid = false;
        SendMessage(found->handle, WM_NCPAINT, 1, 0);
    }
}

}  // namespace starlume

using starlume::Runtime;
using starlume::Window;

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    auto& windows = Runtime::current().windows();
    if (!hwnd) {
        // Without a window every top-level window is invalidated with its frame and all its
        // children; the path for a single window below stays within the client area.
        for (Window* t : windows.top_levels()) starlume::Invalidate(*t, t->rect, erase, starlume::Children::All);
        return TRUE;
    }
    Window* w = windows.find(hwnd);
    if (!w) return FALSE;
    RECT area = w->client;
    if (rect) {
        RECT asked = *rect;
        OffsetRect(&asked, w->client.left, w->client.top);
        // A rectangle wholly outside the client area counts as success with nothing to do.
        if (!IntersectRect(&area, &asked, &w->client)) return TRUE;
    }
    starlume::Invalidate(*w, area, erase, starlume::Children::AsStyleSays);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
    Window* w = Runtime::current().windows().find(hwnd);
    if (!w) return FALSE;
    w->update = rect ? starlume::Remainder(w->update, *rect) : RECT{};
    // Once nothing is left to paint, the pending erase goes too; otherwise a later invalidation
    // without erase would still erase the background. A waiting frame is not affected.
    if (IsRectEmpty(&w->update)) w->eraseBackground = false;
    return TRUE;
}

// Reports the update rectangle without validating it, so the window still waits for its paint
// afterwards.
BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase) {
    Window* w = Runtime::current().windows().find(hwnd);
    if (!w) return FALSE;
    if (rect) *rect = w->update;
    if (IsRectEmpty(&w->update)) return FALSE;
    if (erase && w->eraseBackground) {
        RECT update = w->update;
        HDC hdc = starlume::OpenWindowDC(*w, starlume::DcArea::Client, &update);
        // The flag falls only when the handler reports that it erased; otherwise BeginPaint will
        // ask again.
        if (SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0))
            if ((w = Runtime::current().windows().find(hwnd))) w->eraseBackground = false;
        Runtime::current().gdi().release_dc(hdc);
    }
    return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
    if (!Runtime::current().windows().find(hwnd)) return FALSE;
    starlume::PaintTree(hwnd);
    return TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
    Runtime& rt = Runtime::current();
    Window* w = rt.windows().find(hwnd);
    if (!w || !paint) return nullptr;
    // The caret stays off the window while it paints, as on Windows.
    w->caretHiddenByPaint = rt.caret().hide(hwnd);
    // The frame goes first, and its handler may destroy the window, hence the new lookup before
    // any client state is read.
    if (w->frameInvalid) {
        w->frameInvalid = false;
        SendMessage(hwnd, WM_NCPAINT, 1, 0);
        if (!(w = rt.windows().find(hwnd))) return nullptr;
    }
    RECT size{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
    RECT update;
    // The window may have shrunk since it was invalidated, so the stored rectangle is cut to the
    // present client size.
    if (!IntersectRect(&update, &w->update, &size)) update = RECT{};
    const bool erase = w->eraseBackground;
    // Cleared before WM_ERASEBKGND and the caller's drawing, so anything invalidated meanwhile
    // counts as a new request instead of being lost.
    w->update = RECT{};
    w->eraseBackground = false;
    paint->rcPaint = update;
    paint->hdc = starlume::OpenWindowDC(*w, starlume::DcArea::Client, &update);
    paint->fErase = FALSE;
    // fErase becomes TRUE when the handler returns 0, telling the caller that the background is
    // still its own to erase.
    if (erase) paint->fErase = !SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0);
    return paint->hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
    Runtime& rt = Runtime::current();
    if (!paint) return FALSE;
    // The DC comes from the PAINTSTRUCT, so it is released even if the window was destroyed while
    // painting.
    BOOL released = rt.gdi().release_dc(paint->hdc);
    // Shows the caret only if BeginPaint's hide took effect, which keeps hide and show in balance.
    if (Window* w = rt.windows().find(hwnd); w && w->caretHiddenByPaint) {
        w->caretHiddenByPaint = false;
        rt.caret().show(hwnd);
    }
    return released;
}

namespace {

// A null handle gives the whole screen without clipping to windows; an unknown handle gives a null
// DC.
HDC WindowDC(HWND hwnd, starlume::DcArea area) {
    Runtime& rt = Runtime::current();
    if (!hwnd) {
        // The whole screen, over every window.
        starlume::Framebuffer& screen = rt.gdi().screen();
        return rt.gdi().open_dc(screen, POINT{0, 0}, [&](starlume::Region& clip) {
            clip.set(starlume::PixelRect{0, 0, screen.width(), screen.height()});
        });
    }
    starlume::Window* w = rt.windows().find(hwnd);
    return w ? starlume::OpenWindowDC(*w, area) : nullptr;
}

}  // namespace

HDC GetDC(HWND hwnd) { return WindowDC(hwnd, starlume::DcArea::Client); }

HDC GetWindowDC(HWND hwnd) { return WindowDC(hwnd, starlume::DcArea::Whole); }

// The window argument is ignored: the DC handle alone says what to release.
int ReleaseDC(HWND, HDC hdc) { return Runtime::current().gdi().release_dc(hdc); }
