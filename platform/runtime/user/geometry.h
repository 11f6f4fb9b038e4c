// Window rectangles and coordinates: window and client rectangles, mapping points between windows, the
// frame a style adds (AdjustWindowRectEx), the system metrics, and which window lies under a point.
#pragma once

#include "runtime/winapi_types.h"

namespace starlume {

struct Window;

// The window under a screen point and the part of it there (a WM_NCHITTEST code). `refused` when a
// disabled window lies there and the search was told to stop at it (input for it goes nowhere).
struct PointTarget {
    Window* window = nullptr;
    LRESULT hit = HTNOWHERE;
    bool refused = false;
};
enum class DisabledWindows { AreSkipped, Refuse };
// Searches `top` (or, when none is given, the shown top-level windows on the screen from the top
// down) and then its shown children from the top down, as deep as the point goes: each candidate
// hears WM_NCHITTEST, and one that answers HTTRANSPARENT lets the search go on below it.
PointTarget WindowAtPoint(POINT screenPoint, Window* top, DisabledWindows disabled);

}  // namespace starlume
