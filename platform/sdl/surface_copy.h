// Pixels from the runtime's framebuffers into SDL window surfaces, whatever the surface's format.
#pragma once

#include <SDL.h>

#include <vector>

#include "runtime/gdi/framebuffer.h"
#include "runtime/winapi_types.h"

namespace starlume {

// Copies `part` of a framebuffer into a surface whose top-left pixel shows its point `origin`.
void CopyToSurface(const Framebuffer& screen, const PixelRect& part, POINT origin, SDL_Surface* surface);

// Shows a framebuffer in a window whose surface's top-left is the framebuffer's, as far as it
// fits: all of it while `wholeStale` (which it then clears), else the parts in `changes`.
// `rects` is the caller's, reused from call to call.
void PresentInWindow(SDL_Window* window, const Framebuffer& pixels, const std::vector<PixelRect>& changes,
                     bool& wholeStale, std::vector<SDL_Rect>& rects);

}  // namespace starlume
