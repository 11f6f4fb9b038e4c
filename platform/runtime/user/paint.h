// Painting and clipping: where a window's pixels go, what part of it shows, update areas and
// WM_PAINT, BeginPaint/EndPaint.
//  - Every window draws on the screen's framebuffer, except the windows of a top-level window the
//    backend shows as a desktop window of its own: those draw on its surface, which holds its
//    client area.
//  - What shows of a window (its visible region): its client area, or its whole rectangle for a
//    window DC, inside every ancestor's client area and its surface, less the windows above it:
//    top-level windows above its top-level window on the same surface, siblings above it or above
//    an ancestor where that window has WS_CLIPSIBLINGS, and its own children when it has
//    WS_CLIPCHILDREN. A window out of sight shows nothing.
//  - Invalidating a window without WS_CLIPCHILDREN invalidates its children under the area too,
//    since its painting covers them. WM_PAINT comes, parents before children, when the queue holds
//    nothing else; BeginPaint sends WM_NCPAINT when the frame waits, WM_ERASEBKGND when the
//    invalidation asked for erasing, clips the DC to the update area and validates it.
#pragma once

#include <vector>

#include "runtime/gdi/framebuffer.h"
#include "runtime/winapi_types.h"

namespace starlume {

struct Window;
class Region;
class WindowManager;

Framebuffer& SurfaceOf(Window& w);
// The screen point the surface's top-left pixel shows.
POINT SurfaceOrigin(Window& w);

enum class DcArea { Client, Whole };
// The window's visible region in screen coordinates.
void VisibleRegion(Window& w, DcArea area, Region& out);
// A device context on the window, its origin at the client area's (or the window's) top-left,
// clipped to the visible region and, when given, to `limit` (client coordinates).
HDC OpenWindowDC(Window& w, DcArea area, const RECT* limit = nullptr);

// Invalidates `screenArea` (screen coordinates) of the window, and of its children under it when
// the window's style says its painting covers them (AsStyleSays) or always (All).
enum class Children { AsStyleSays, All };
void Invalidate(Window& w, const RECT& screenArea, bool erase, Children children);
// All of the window and its children, the frame too, erasing.
void InvalidateWhole(Window& w);
// The window uncovered `screenArea` (it went out of sight or moved): the windows it lay over on
// its surface repaint there, children and frames too.
void ExposeBelow(Window& w, const RECT& screenArea);
// The stacking order of a list of siblings went from `before` to `after`: where two shown windows
// overlap and swapped places, the one now above repaints.
void InvalidateReordered(const std::vector<Window*>& before, const std::vector<Window*>& after);

// The first shown window waiting for WM_PAINT, parents before their children; none when all are
// painted. Windows whose only wait is their frame get WM_NCPAINT on the way.
Window* NextToPaint(WindowManager& windows);

}  // namespace starlume
