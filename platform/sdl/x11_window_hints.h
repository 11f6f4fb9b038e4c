// What X11 window managers read of the program's windows beyond what SDL sets: the functions and
// decorations a dialog offers (_MOTIF_WM_HINTS: moving and closing; a border, a title and the
// window menu, so no minimising, maximising or resizing), and the program's icon in every size it
// has (_NET_WM_ICON; SDL would set one). Each does nothing for a window that is not X11's.
#pragma once

#include <SDL.h>
#include <X11/Xlib.h>

#include <span>

#include "runtime/gdi/icon.h"

namespace starlume {

void OfferDialogFunctions(SDL_Window* window);

// A picture without alpha is opaque where its mask does not let the screen through, clear elsewhere.
void SetWindowIcons(SDL_Window* window, std::span<const IconPicture* const> icons);

}  // namespace starlume
