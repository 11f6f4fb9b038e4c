// Where windows are and whether they show: ShowWindow, SetWindowPos and the functions built on it,
// and what the backend hears of top-level windows. A window that goes out of sight, moves or
// changes its place in the stacking order has the parts it uncovered repainted; a window that
// comes into sight or rises repaints what was hidden of it.
#pragma once

#include "runtime/backend.h"
#include "runtime/winapi_types.h"

namespace starlume {

struct Window;

// Brings the window into sight: WM_SHOWWINDOW, then (a top-level window) the backend shows it, and
// all of it waits for painting.
void ShowNow(Window& w);
// Takes the window out of sight (with WM_SHOWWINDOW unless Quietly, as DestroyWindow hides);
// activation, the focus and the capture leave it.
enum class Announce { WithShowWindow, Quietly };
void HideNow(Window& w, Announce how);
// Moves the window in its siblings' order (after: HWND_TOP, HWND_BOTTOM or a sibling), with the
// repainting that asks for.
void Restack(Window& w, HWND after);
void RaiseToTop(Window& w);
// The desktop moved a window it shows of its own: its client area's top-left is now `client`.
void MovedByDesktop(Window& w, POINT client);

// What the backend knows of a top-level window.
TopLevelWindow Describe(const Window& w);
// Tells the backend that a shown top-level window changed (place, size or text).
void TellBackend(const Window& w);

}  // namespace starlume
