// Pixels from the runtime's framebuffers into SDL window surfaces, whatever the surface's format.
#pragma once

#include <SDL.h>

#include <vector>

#include "runtime/gdi/framebuffer.h"

namespace starlume {

// A window's surface showing a framebuffer from its top-left, as far as it fits. A surface laid
// out as the framebuffer is (its size, 0x00RRGGBB, rows back to back) is lent to it when allowed:
// the framebuffer draws in the surface, and presenting sends SDL only which parts changed.
// Otherwise the changed parts are copied in. A lent surface that goes invalid (SDL makes it anew
// when the window changes size) gives the picture back, and is not lent again: it may go so
// again at any time from then on.
class WindowPixels {
public:
    // The surface no longer holds the picture: the next present shows all of it.
    void mark_stale() { wholeStale_ = true; }
    bool stale() const { return wholeStale_; }
    bool lent() const { return borrower_ != nullptr; }

    // Lends the window's surface to `pixels` now, before anything is drawn, if it is laid out so.
    void lend(SDL_Window* window, Framebuffer& pixels);
    // Shows the changed parts of `pixels` (all of it while stale); with `mayLend` lends the surface
    // once it is laid out so.
    void present(SDL_Window* window, Framebuffer& pixels, const std::vector<PixelRect>& changes, bool mayLend);
    // Gives a lent surface's picture back to its framebuffer: before the window or its surface goes.
    void take_back();

private:
    void collect(Framebuffer& pixels, const std::vector<PixelRect>& changes, const PixelRect& visible,
                 SDL_Surface* copyInto);
    bool send(SDL_Window* window);

    Framebuffer* borrower_ = nullptr;
    bool wholeStale_ = true;
    bool lendable_ = true;  // cleared once a lent surface went invalid
    std::vector<SDL_Rect> rects_;  // the parts to send, reused by every present
};

}  // namespace starlume
