// What the backend does to its windows through X itself, where SDL's own calls would show a
// window before its first frame or keep it on the screen while SDL waits. For a window that is not
// X's (Wayland) each does what SDL does.
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>

namespace starlume {

// The X connection and window of an SDL window, when it is X's.
bool XWindowOf(SDL_Window* window, Display*& display, Window& xwindow);

// Shows a hidden window whose surface holds its first frame already. On X that frame becomes the
// window's background, which the server paints the moment the window becomes viewable: without
// it, whatever was on the screen there (black on a bare server) shows until the first present
// reaches the window, and a present made before the map draws nothing, since an unmapped window
// keeps no pixels. Elsewhere the surface must not be presented before the window is shown, and
// nothing of the window shows before its first present anyway.
void ShowWithFirstFrame(SDL_Window* window);

// Takes a full-screen window off the screen at once, before it is destroyed: destroying it as it
// is, SDL first takes it out of full screen and waits up to 100 ms for a window manager to answer,
// with the window still up, and on a bare X server no answer comes.
void WithdrawBeforeDestroy(SDL_Window* window);

}  // namespace starlume
